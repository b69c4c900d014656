// The door's E command hands a remote ANSI call to QXREPORT, which answers
// the same caller on the same line in the door's colours, with the door's
// market lock, and returns the caller to the BBS.

#include <gtest/gtest.h>

#include <filesystem>

#include "market/market_lock.h"
#include "tests/editor/editor_call.h"

namespace editor_handover_test {

// The colour sequence of a colour number as an ANSI caller receives it.
std::string c(int colour) {
  const char* const sequences[] = {"0;37;40", "1;34;40", "1;32;40", "1;36;40", "1;31;40",
                                   "1;35;40", "1;33;40", "1;37;40", "1;30;47"};
  return std::string("\x1b[") + sequences[colour] + "m";
}

TEST(EditorHandOver, TheECommandHandsARemoteAnsiCallToTheEditor) {
  EditorMarket market;
  market.d.traders = {builtTrader("SYSOP", 2500, kEditorToday)};
  market.write();
  std::filesystem::create_symlink(builtProgram("QXREPORT"), "QXREPORT");
  Caller sysop;
  sysop.name = "SYSOP";
  sysop.ansi = true;
  PtyRun run = startCall(sysop);
  ASSERT_TRUE(answer(run, "] To Continue...", ""));
  ASSERT_TRUE(answer(run, "] To Continue...", ""));
  ASSERT_TRUE(waitForLine(run, "Help" + c(0) + "]? ")) << lineOutput(run);
  takeLineOutput(run);
  typeOnLine(run, "E;Y\r");
  ASSERT_TRUE(waitForLineInOrder(run, "Enter the editor password", "? ")) << lineOutput(run);
  const std::string handOver = takeLineOutput(run);
  EXPECT_NE(handOver.find(c(0) + "Loading The " + c(3) + "Quarn Street " + c(1) + "Jorvo " + c(7) + "Editor...\r\n"),
            std::string::npos)
      << handOver;
  EXPECT_NE(handOver.find(c(0) + "The " + c(3) + "Quarn Street " + c(1) + "Jorvo " + c(7) + "Sysop Editor VK3.1\r\n"),
            std::string::npos)
      << handOver;
  EXPECT_EQ(handOver.find("Thanks For Playing"), std::string::npos) << handOver;
  // The editor has the door's lock: nobody else gets the market.
  EXPECT_FALSE(tryLockMarket());

  typeOnLine(run, "HOLDFAST\r");
  ASSERT_TRUE(waitForLineInOrder(run, "Editor Command", "]? ")) << lineOutput(run);
  const std::string menu = takeLineOutput(run);
  std::string stars;
  for (int k = 0; k < 8; ++k) stars += c(3) + "*";
  EXPECT_EQ(menu.substr(0, stars.size()), stars) << menu;
  EXPECT_NE(menu.find(c(4) + "Editor menu:\r\n" + c(0) + "   T - [T]raders\r\n"), std::string::npos) << menu;
  EXPECT_NE(menu.find(c(0) + "Editor Command [" + c(6) + "?" + c(0) + "=" + c(6) + "Menu" + c(0) + "]? "),
            std::string::npos)
      << menu;
  EXPECT_EQ(menu.find("HOLDFAST"), std::string::npos);
  // The sysop's console watches the same session, with its status line.
  EXPECT_TRUE(waitForConsole(run, "Editor Command")) << consoleOutput(run);

  typeOnLine(run, "m\r");
  ASSERT_TRUE(atLine(run, "Market Command", "s"));
  ASSERT_TRUE(waitForLineInOrder(run, "Sysop log", "Market Command")) << lineOutput(run);
  EXPECT_NE(lineOutput(run).find("Traders" + std::string(15, ' ') + c(3) + "1 (records up to 2)\r\n"),
            std::string::npos)
      << lineOutput(run);
  ASSERT_TRUE(atLine(run, "Market Command", "q"));
  ASSERT_TRUE(atLine(run, "Editor Command", "q"));
  ASSERT_TRUE(waitForLine(run, "Returning to")) << lineOutput(run);
  EXPECT_EQ(waitForExit(run), 0);
  EXPECT_NE(lineOutput(run).find(c(2) + "Leaving The " + c(3) + "Quarn Street " + c(1) + "Jorvo " + c(2) + "Editor, "),
            std::string::npos)
      << lineOutput(run);
  EXPECT_NE(lineOutput(run).find("Test Board"), std::string::npos) << lineOutput(run);
  EXPECT_TRUE(isLogLine(logLine(logCount()), "Editor: SYSOP logged on")) << logLine(logCount());
  EXPECT_TRUE(tryLockMarket());
}

}  // namespace editor_handover_test
