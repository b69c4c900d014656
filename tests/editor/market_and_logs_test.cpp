// The editor's market and logs menus: the sysop log read newest first and
// cleared, the log switch, the prime rate step and a news line.

#include <gtest/gtest.h>

#include "market/news_ring.h"
#include "tests/editor/editor_call.h"

namespace market_and_logs_test {

// Record 1 of the log file is its header, so logCount() is one more than the number of lines and
// also the record number of the newest line.
TEST(EditorLogs, TheSysopLogIsReadNewestFirstAndClearedAfterAYes) {
  EditorMarket market;
  for (int k = 1; k <= 30; ++k) market.d.logLines.push_back("03-13 at 09:00 - line number " + std::to_string(k));
  market.write();
  PtyRun run = atMenu("l", "Logs");
  ASSERT_TRUE(atConsole(run, "Logs Command", "r"));
  // 20 lines to a page: the log-on line first, then back to line 12.
  ASSERT_TRUE(waitForConsoleInOrder(run, "Editor: SYSOP at the console logged on", "line number 30"))
      << consoleOutput(run);
  ASSERT_TRUE(waitForConsoleInOrder(run, "line number 12", "More?")) << consoleOutput(run);
  EXPECT_EQ(consoleOutput(run).find("line number 11"), std::string::npos);
  takeConsoleOutput(run);
  typeOnConsole(run, "n\r");
  ASSERT_TRUE(atConsole(run, "Logs Command", "c"));
  ASSERT_TRUE(waitForConsole(run, "The sysop log holds 33 lines.")) << consoleOutput(run);
  ASSERT_TRUE(atConsole(run, "Clear the sysop log", "n"));
  EXPECT_EQ(logCount(), 34);
  ASSERT_TRUE(atConsole(run, "Logs Command", "c"));
  ASSERT_TRUE(atConsole(run, "Clear the sysop log", "y"));
  ASSERT_TRUE(waitForConsole(run, "Written.")) << consoleOutput(run);
  leave(run, "Logs");
  // A cleared log is not empty: record 2 is a row of 60 stars and record 3 the note of the
  // clearing, with the number of lines dropped.
  ASSERT_EQ(logCount(), 3);
  EXPECT_EQ(logLine(2), padText(std::string(60, '*'), kLineTextLength));
  EXPECT_TRUE(isLogLine(logLine(3), "Editor: sysop log cleared (33 lines)")) << logLine(3);
}

TEST(EditorLogs, AFullLogIsToldAndTakesLinesAgainOnceCleared) {
  EditorMarket market;
  // resize keeps the lines already there and fills up with the old line. With the header record
  // that makes 32767, the largest value of a signed 16-bit number.
  market.d.logLines.resize(32766, "03-13 at 09:00 - an old line");  // records 2 ... 32767: no room for more
  market.write();
  PtyRun run = atMenu("m", "Market");
  ASSERT_TRUE(atConsole(run, "Market Command", "s"));
  ASSERT_TRUE(waitForConsoleInOrder(run, "Sysop log", "32766 lines, on, FULL: clear it to log again"))
      << consoleOutput(run);
  EXPECT_EQ(logCount(), 32767);  // the log-on found no room
  ASSERT_TRUE(atConsole(run, "Market Command", "q"));
  typeOnConsole(run, "l\r");
  ASSERT_TRUE(atConsole(run, "Logs Command", "c"));
  ASSERT_TRUE(atConsole(run, "Clear the sysop log", "y"));
  ASSERT_TRUE(waitForConsole(run, "Written.")) << consoleOutput(run);
  leave(run, "Logs");
  ASSERT_EQ(logCount(), 3);
  EXPECT_TRUE(isLogLine(logLine(3), "Editor: sysop log cleared (32766 lines)")) << logLine(3);
}

TEST(EditorMarket, SwitchingTheLogOffIsItsLastLineAndLaterChangesGoUnlogged) {
  EditorMarket market;
  market.write();
  PtyRun run = atMenu("m", "Market");
  ASSERT_TRUE(atConsole(run, "Market Command", "l"));
  ASSERT_TRUE(waitForConsole(run, "The sysop log is switched on.")) << consoleOutput(run);
  ASSERT_TRUE(atConsole(run, "Switch it off", "y"));
  ASSERT_TRUE(waitForConsole(run, "Written.")) << consoleOutput(run);
  // Taken after the switch-off line is in, so later checks can measure against it: the same count
  // while the log is off, one more once it is on again.
  const int lines = logCount();
  EXPECT_TRUE(isLogLine(logLine(lines), "Editor: sysop log switched off")) << logLine(lines);
  EXPECT_EQ(decodeMarketHeader(recordIn(kStocksFileName, kStockRecordLength, 1)).sysopLogSwitch, 0);

  ASSERT_TRUE(atConsole(run, "Market Command", "p"));
  // Each refusal brings the same question again, which the next turn and then the valid 12 rely
  // on. 13 and -1 lie just outside the range at either end; 8.5 lies inside it but is not whole.
  for (const char* wrong : {"13", "-1", "8.5"}) {
    ASSERT_TRUE(atConsole(run, "New prime rate step", wrong));
    ASSERT_TRUE(waitForConsole(run, "The step is a whole number from 0 to 12.")) << consoleOutput(run);
  }
  ASSERT_TRUE(atConsole(run, "New prime rate step", "12"));
  ASSERT_TRUE(atConsole(run, "Change the prime rate step from 8 to 12", "y"));
  ASSERT_TRUE(waitForConsole(run, "Written.")) << consoleOutput(run);
  EXPECT_EQ(decodeIndexRecord(recordIn(kStocksFileName, kStockRecordLength, 2)).primeRateStep, 12);
  EXPECT_EQ(logCount(), lines);

  ASSERT_TRUE(atConsole(run, "Market Command", "l"));
  ASSERT_TRUE(atConsole(run, "Switch it on", "y"));
  ASSERT_TRUE(waitForConsole(run, "Written.")) << consoleOutput(run);
  // Only the switching-on adds a line; the step's change from 8 to 12 is not logged afterwards.
  EXPECT_EQ(logCount(), lines + 1);
  EXPECT_TRUE(isLogLine(logLine(lines + 1), "Editor: sysop log switched on")) << logLine(lines + 1);

  ASSERT_TRUE(atConsole(run, "Market Command", "s"));
  ASSERT_TRUE(waitForConsoleInOrder(run, "Prime rate", "13.0 % (step 12)")) << consoleOutput(run);
  leave(run, "Market");
}

TEST(EditorMarket, ANewsLineGoesIntoTheRingAsTheNewest) {
  EditorMarket market;
  market.write();
  PtyRun run = atMenu("m", "Market");
  ASSERT_TRUE(atConsole(run, "Market Command", "n"));
  ASSERT_TRUE(atConsole(run, "News line", std::string(67, 'x')));
  ASSERT_TRUE(waitForConsole(run, "A news line has at most 66 characters.")) << consoleOutput(run);
  ASSERT_TRUE(atConsole(run, "News line", "Quarn Holdings pays a special dividend."));
  ASSERT_TRUE(atConsole(run, "Post this news line", "y"));
  ASSERT_TRUE(waitForConsole(run, "Written.")) << consoleOutput(run);
  leave(run, "Market");
  const std::vector<std::string> news = readNewsLines();
  // The editor puts month and day in front of the typed text, and the stored line is padded to its
  // full length, so the expected value has both.
  EXPECT_EQ(news.at(0), padText("03-14 Quarn Holdings pays a special dividend.", kLineTextLength));
  EXPECT_EQ(decodeLineFileHeader(recordIn(kNewsFileName, kLogLineRecordLength, 1)), 3);
}

}  // namespace market_and_logs_test
