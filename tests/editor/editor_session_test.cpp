// QXREPORT's start and log-in: help and version, the password with its three
// tries, a market that is busy, and a new password used at the next log-in.

#include <gtest/gtest.h>

#include "market/market_lock.h"
#include "tests/editor/editor_call.h"

namespace editor_session_test {

// The tests here start QXREPORT as a process of its own in a scratch folder and judge it by its
// console text, its exit code and the files it leaves. Those with a market compare files or log
// lines from before and after the session, and the last one runs two sessions in turn, because a
// new password shows its effect only at the next start. This first one has no market at all: both
// arguments must print the program's name and end with 0.
TEST(EditorSession, HelpAndVersionTouchNoMarket) {
  ScratchFolder folder("editor-help");
  CurrentDirectoryGuard here(folder.path);
  for (const char* argument : {"--help", "--version"}) {
    PtyRunOptions o;
    o.program = builtProgram("QXREPORT");
    o.args = {argument};
    PtyRun run = startPtyRun(o);
    EXPECT_EQ(waitForExit(run), 0) << argument;
    EXPECT_NE(consoleOutput(run).find("QXREPORT"), std::string::npos) << consoleOutput(run);
  }
  // Not even the lock file may be there, so these arguments have to be answered before the market
  // is locked.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path));
}

// The first guess differs from HOLDFAST only in case and the second lacks only the last letter, so
// a comparison that ignores case or accepts a beginning would let one of them in.
TEST(EditorSession, ThreeWrongPasswordsEndTheSessionAndAreLogged) {
  EditorMarket market;
  market.write();
  const int linesBefore = logCount();
  const std::string traders = wholeFile(kTradersFileName);
  PtyRun run = startLocalEditor();
  for (const char* wrong : {"holdfast", "HOLDFAS", "guess1"}) {
    ASSERT_TRUE(atConsole(run, "Enter the editor password", wrong, "? "));
    ASSERT_TRUE(waitForConsole(run, "Wrong password!")) << consoleOutput(run);
    // Echoed as stars only.
    EXPECT_NE(consoleOutput(run).find(std::string(std::string(wrong).size(), '*')), std::string::npos);
    EXPECT_EQ(consoleOutput(run).find(wrong), std::string::npos) << consoleOutput(run);
  }
  ASSERT_TRUE(waitForConsole(run, "Three wrong passwords: the editor ends.")) << consoleOutput(run);
  ASSERT_TRUE(waitForConsole(run, "Leaving The ")) << consoleOutput(run);
  EXPECT_EQ(waitForExit(run), 0);
  EXPECT_EQ(consoleOutput(run).find("Editor Command"), std::string::npos);
  // One line for each try and none for the end of the session; the tries are numbered 1 to 3 in
  // the order typed.
  ASSERT_EQ(logCount(), linesBefore + 3);
  for (int t = 1; t <= 3; ++t) {
    EXPECT_TRUE(isLogLine(logLine(linesBefore + t),
                          "Editor: wrong password (" + std::to_string(t) + " of 3), SYSOP at the console"))
        << logLine(linesBefore + t);
  }
  const std::string log = wholeFile(kSysopLogFileName);
  // The log tells that a password was wrong, but neither the real one nor a guess may stand in it.
  for (const char* secret : {"HOLDFAST", "holdfast", "guess1"}) EXPECT_EQ(log.find(secret), std::string::npos);
  EXPECT_EQ(wholeFile(kTradersFileName), traders);
}

TEST(EditorSession, ABusyMarketIsToldAndLeftAlone) {
  EditorMarket market;
  market.write();
  const std::string stocks = wholeFile(kStocksFileName);
  // Held by the test process until the end of the test, so the editor finds the market locked for
  // its whole run.
  std::optional<MarketLock> maintenance = tryLockMarket();
  ASSERT_TRUE(maintenance);
  PtyRun run = startLocalEditor();
  ASSERT_TRUE(waitForConsole(run, "The stock exchange is busy with a trader, maintenance or setup right now."))
      << consoleOutput(run);
  EXPECT_EQ(waitForExit(run), 0);
  // The lock is tried before the password is asked, so a busy market ends the session without a
  // log-in.
  EXPECT_EQ(consoleOutput(run).find("password"), std::string::npos);
  EXPECT_EQ(wholeFile(kStocksFileName), stocks);
}

TEST(EditorSession, NoMarketHereIsToldAndNothingIsMade) {
  ScratchFolder folder("editor-nomarket");
  CurrentDirectoryGuard here(folder.path);
  PtyRun run = startLocalEditor();
  ASSERT_TRUE(waitForConsole(run, "The stock market is not set up here: QXOPTION.dat not found."))
      << consoleOutput(run);
  EXPECT_EQ(waitForExit(run), 0);
  // The lock file is the one file that may be left behind, and an empty folder passes too. Any
  // other name means that the editor began to make a market.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
    EXPECT_EQ(entry.path().filename(), "QXMARKET.lck");
  }
}

// The stored password is read from the market header, record 1 of the stocks file, once after the
// failed entries and once after the change. The second session then proves that the log-in uses
// it.
TEST(EditorSession, ANewPasswordIsTheOneOfTheNextLogOn) {
  EditorMarket market;
  market.write();
  {
    PtyRun run = startLocalEditor();
    ASSERT_TRUE(loggedOn(run));
    typeOnConsole(run, "m\r");
    ASSERT_TRUE(atConsole(run, "Market Command", "w"));
    // Too long, then two that differ: nothing is written.
    ASSERT_TRUE(atConsole(run, "New editor password", std::string(21, 'x')));
    ASSERT_TRUE(waitForConsole(run, "A password has at most 20 characters.")) << consoleOutput(run);
    ASSERT_TRUE(atConsole(run, "New editor password", "Tr4der-Secret"));
    ASSERT_TRUE(atConsole(run, "The same again", "Tr4der-Secreq"));
    ASSERT_TRUE(waitForConsole(run, "The two passwords differ")) << consoleOutput(run);
    // Read from disk while the editor still runs: the stored password, padded to the field's
    // width, must still be the old one.
    EXPECT_EQ(decodeMarketHeader(recordIn(kStocksFileName, kStockRecordLength, 1)).editorPassword,
              padText("HOLDFAST", kNameFieldLength));
    // Two entries that differ lead back to the menu, so the command has to be given again.
    ASSERT_TRUE(atConsole(run, "Market Command", "w"));
    ASSERT_TRUE(atConsole(run, "New editor password", "Tr4der-Secret"));
    ASSERT_TRUE(atConsole(run, "The same again", "Tr4der-Secret"));
    ASSERT_TRUE(atConsole(run, "Change the editor password", "y"));
    ASSERT_TRUE(waitForConsole(run, "Written.")) << consoleOutput(run);
    // A password being changed is hidden on the screen just as at the log-in.
    EXPECT_EQ(consoleOutput(run).find("Tr4der"), std::string::npos);
    ASSERT_TRUE(atConsole(run, "Market Command", "q"));
    ASSERT_TRUE(waitForConsoleInOrder(run, "Editor Command", "]? "));
    quitEditor(run);
  }
  EXPECT_EQ(decodeMarketHeader(recordIn(kStocksFileName, kStockRecordLength, 1)).editorPassword,
            padText("Tr4der-Secret", kNameFieldLength));
  const std::string log = wholeFile(kSysopLogFileName);
  EXPECT_NE(log.find("Editor: editor password changed"), std::string::npos);
  EXPECT_EQ(log.find("Tr4der"), std::string::npos);

  PtyRun again = startLocalEditor();
  // The old password now costs one of the three tries; the new one is accepted at the second.
  ASSERT_TRUE(atConsole(again, "Enter the editor password", "HOLDFAST", "? "));
  ASSERT_TRUE(waitForConsole(again, "Wrong password!")) << consoleOutput(again);
  ASSERT_TRUE(loggedOn(again, "Tr4der-Secret"));
  quitEditor(again);
  // The log-on is still the newest line after the editor has ended, since quitting logs nothing.
  EXPECT_TRUE(isLogLine(logLine(logCount()), "Editor: SYSOP at the console logged on")) << logLine(logCount());
}

}  // namespace editor_session_test
