// The editor's changes to traders: a deletion equal to maintenance's deletion
// of an inactive trader, byte for byte, through the whole program; cash and
// reset; a hang-up in the middle of a dialogue leaves the files as they were.

#include <gtest/gtest.h>

#include "editor/trader_edits.h"
#include "market/market.h"
#include "maint/maint_run.h"
#include "market/broker_messages.h"
#include "market/market_validation.h"
#include "tests/editor/editor_call.h"

namespace trader_changes_test {

// Record numbers, not indexes: traders start at record 2 of their file and companies at record 3
// of theirs, so d.traders[0] is 2 and d.companies[1] is 4.
constexpr int kJohn = 2;
constexpr int kMary = 3;
constexpr int kQrn = 3;
constexpr int kZap = 4;

// John holds long and short positions and options and has messages; Mary
// holds some of the same company. John has been away 60 days, Mary not.
MarketDescription heldMarket() {
  MarketDescription d;
  d.startYear = 27;
  d.startDay = 1;
  d.companies = {builtCompany("QRN", "Quarn Holdings", 35), builtCompany("ZAP", "Zapata Wireless", 12.5f)};
  // The share counts must agree with the positions below: QRN has John's 300 and 100 and Mary's
  // 100, together 500; ZAP has only John's short 200, so -200. Change one without the other and
  // the counts expected after a deletion no longer come out.
  d.companies[0].sharesOutstanding = 500;
  d.companies[1].sharesOutstanding = -200;
  d.traders = {builtTrader("JOHN SMITH", 2500, kEditorToday - 60, 5), builtTrader("MARY JONES", 8000, kEditorToday, 5)};
  // Mary's position, option and message each stand between two of John's, so a deletion has to
  // take records on both sides and keep the one in the middle.
  d.positions = {builtPosition(kJohn, kQrn, 300, 30.125f), builtPosition(kMary, kQrn, 100, 33),
                 builtPosition(kJohn, kZap, -200, 14.25f), builtPosition(kJohn, kQrn, 100, 36)};
  d.options = {builtOption(kJohn, kQrn, 500, 4, 35, "CA", 1.5f), builtOption(kMary, kZap, 100, 5, 10, "PU", 0.75f),
               builtOption(kJohn, kZap, 300, 6, 15, "PU", 2.25f)};
  d.messages = {builtMessage(kJohn, "03-01 Margin call #1 for $500"), builtMessage(kMary, "03-02 Hello", false),
                builtMessage(kJohn, "03-03 You sold 100 shares of QRN at $30 to cover margin.", false)};
  return d;
}

// The sysop log is not among them, because the editor writes its own log-on and deletion lines
// there.
const std::vector<const char*> kComparedFiles = {kTradersFileName, kOwnersFileName, kOptionsFileName, kStocksFileName,
                                                 kBrokerMessagesFileName};

// The files as maintenance leaves them after deleting its inactive traders (John) of `d`.
std::map<std::string, std::string> deletedByMaintenance(const MarketDescription& d) {
  ScratchFolder folder("editor-maint");
  // openMarket and wholeFile take no folder and work in the current one. The guard is declared
  // after the folder, so it is destroyed first and the caller's folder is current again before the
  // scratch folder goes.
  CurrentDirectoryGuard here(folder.path);
  buildMarket(folder.path, d);
  Market market = openMarket();
  decodeAllRecords(market);
  // The values go in by position. The last is a function that is handed trader numbers and drops
  // their broker messages; without it John's messages would stay in the file and the comparison
  // would fail.
  MaintRun run{market, {}, kEditorToday, {},
               {},     {}, {},           [](const std::vector<int>& traders) { dropBrokerMessages(traders); }};
  deleteInactiveTraders(run);
  closeMarket(market);
  std::map<std::string, std::string> bytes;
  for (const char* name : kComparedFiles) bytes[name] = wholeFile(name);
  return bytes;
}

TEST(EditorTraders, DeletingATraderIsMaintenancesDeletionByteForByte) {
  EditorMarket market;
  market.d = heldMarket();
  market.write();
  const auto expected = deletedByMaintenance(market.d);

  PtyRun run = startLocalEditor();
  ASSERT_TRUE(loggedOn(run));
  typeOnConsole(run, "t\r");
  ASSERT_TRUE(atConsole(run, "Traders Command", "d"));
  ASSERT_TRUE(atConsole(run, "record number or part of name", "smith"));
  ASSERT_TRUE(waitForConsole(run, "JOHN SMITH (2) holds:\r\n   3 share position(s), 2 option holding(s), 2 broker message(s)."))
      << consoleOutput(run);
  ASSERT_TRUE(atConsole(run, "Delete JOHN SMITH (2)", "y"));
  ASSERT_TRUE(waitForConsole(run, "Written.")) << consoleOutput(run);
  ASSERT_TRUE(atConsole(run, "Traders Command", "q"));
  ASSERT_TRUE(waitForConsoleInOrder(run, "Editor Command", "]? "));
  quitEditor(run);

  for (const char* name : kComparedFiles) EXPECT_TRUE(wholeFile(name) == expected.at(name)) << name;
  // And the market is consistent: Mary's 100 shares are all that is out of QRN, none of ZAP.
  Market files = openMarket();
  // QRN: 500 less John's 300 and 100 leaves 100. ZAP: -200 less his -200 leaves 0, so removing a
  // short position raises the count.
  EXPECT_EQ(readCompany(files, kQrn).sharesOutstanding, 100);
  EXPECT_EQ(readCompany(files, kZap).sharesOutstanding, 0);
  // The record is marked free and stays in its place, so Mary keeps record 3 and her holdings
  // still point to her.
  EXPECT_TRUE(readTrader(files, kJohn).isFree());
  EXPECT_EQ(holdingsOf(files, kJohn).positions.size(), 0u);
  EXPECT_EQ(holdingsOf(files, kMary).options.size(), 1u);
  EXPECT_NO_THROW(validateMarketFiles(files));
  closeMarket(files);
  EXPECT_TRUE(isLogLine(logLine(logCount()), "Editor: JOHN SMITH (2) deleted")) << logLine(logCount());
}

TEST(EditorTraders, DeletionOnTheFilesEqualsMaintenancesForEveryTraderOfTheMarket) {
  // In-process, for a trader with no holdings too, and for one whose record is already free.
  MarketDescription d = heldMarket();
  // These two become records 4 and 5: one without a name, and one with a position of 0 shares,
  // which adds nothing to ZAP's count of -200.
  d.traders.push_back(builtTrader("", 0, 0, 0));
  d.traders.push_back(builtTrader("IDLE HANDS", 10000, kEditorToday - 40, 5));
  d.positions.push_back(builtPosition(5, kZap, 0, 0));
  for (int r : {kJohn, 4, 5}) {
    MarketDescription only = d;
    // Maintenance deletes everyone away over 30 days: only `r` is away here.
    for (std::size_t k = 0; k < only.traders.size(); ++k) {
      // Index k is record k + 2. For r = 5 only index 3 is set 45 days back and the other three
      // get today. This overrides the 60 and 40 days set above, with which maintenance would
      // delete John and IDLE HANDS in every round.
      only.traders[k].lastOnDay =
          static_cast<std::int16_t>(static_cast<int>(k) + 2 == r ? kEditorToday - 45 : kEditorToday);
    }
    const auto expected = deletedByMaintenance(only);
    ScratchFolder folder("editor-delete");
    CurrentDirectoryGuard here(folder.path);
    buildMarket(folder.path, only);
    Market files = openMarket();
    // Called straight on the files, without menu or question. The message file is compared too, so
    // deleteTrader has to drop John's messages itself, where maintenance does it through the
    // function in its MaintRun.
    deleteTrader(files, r);
    closeMarket(files);
    for (const char* name : kComparedFiles)
      EXPECT_TRUE(wholeFile(name) == expected.at(name)) << name << " trader " << r;
  }
}

TEST(EditorTraders, FindingIgnoresCaseAndShowingGivesEveryFieldAndHolding) {
  EditorMarket market;
  market.d = heldMarket();
  market.write();
  PtyRun run = startLocalEditor();
  ASSERT_TRUE(loggedOn(run));
  typeOnConsole(run, "t\r");
  ASSERT_TRUE(atConsole(run, "Traders Command", "f"));
  ASSERT_TRUE(atConsole(run, "Part of the name", "s"));
  ASSERT_TRUE(waitForConsoleInOrder(run, "JOHN SMITH", "MARY JONES")) << consoleOutput(run);
  ASSERT_TRUE(waitForConsole(run, "2 trader(s).")) << consoleOutput(run);
  ASSERT_TRUE(atConsole(run, "Traders Command", "s"));
  // Two names match: both are listed and the record is asked for.
  ASSERT_TRUE(atConsole(run, "record number or part of name", "o"));
  ASSERT_TRUE(waitForConsole(run, "Several traders match; give the record number.")) << consoleOutput(run);
  ASSERT_TRUE(atConsole(run, "record number or part of name", "2"));
  // John's last day on, kEditorToday - 60, is shown as day 13, so kEditorToday is day 73: 03-14-27
  // when day 1 is 01-01-27. The short position of -200 is shown as 200 with the word short.
  for (const char* shown :
       {"Trader record 2: JOHN SMITH", "2500.00", "01-13-27 (day 13)", "Share positions: 3",
        "QRN  long     300 at      30.125  since 03-14-27", "ZAP  short    200 at      14.250", "Options: 2",
        "QRN  call    500  strike    35  month  4", "Broker messages: 2", " * 03-01 Margin call #1 for $500"}) {
    EXPECT_TRUE(waitForConsole(run, shown)) << shown << "\n" << consoleOutput(run);
  }
  ASSERT_TRUE(atConsole(run, "Traders Command", "q"));
  ASSERT_TRUE(waitForConsoleInOrder(run, "Editor Command", "]? "));
  quitEditor(run);
}

TEST(EditorTraders, CashAndResetAreShownConfirmedAndWritten) {
  EditorMarket market;
  market.d = heldMarket();
  market.write();
  PtyRun run = startLocalEditor();
  ASSERT_TRUE(loggedOn(run));
  typeOnConsole(run, "t\r");
  ASSERT_TRUE(atConsole(run, "Traders Command", "c"));
  ASSERT_TRUE(atConsole(run, "record number or part of name", "JONES"));
  ASSERT_TRUE(waitForConsole(run, "MARY JONES (3) has 8000.00 in cash.")) << consoleOutput(run);
  // Wrong answers are told and asked again; nothing is written by them.
  const std::pair<const char*, const char*> wrongAnswers[] = {
      {"lots", "That is not a number"},
      {"12.345", "Cash is in dollars and cents."},
      {"2e9", "That is not a number"},
      {"-1000000001", "Cash is between -1000000000 and 1000000000."},
      {"1234567890123", "That number is too long: at most 12 digits."}};
  // Each refusal brings the question again for the next turn. -1000000001 is one below the lowest
  // amount yet short enough to pass the length check; 1234567890123 has 13 digits; 2e9 is refused
  // for its form, not its size.
  for (const auto& [wrong, told] : wrongAnswers) {
    ASSERT_TRUE(atConsole(run, "New cash balance", wrong));
    ASSERT_TRUE(waitForConsole(run, told)) << wrong << ": " << consoleOutput(run);
  }
  ASSERT_TRUE(atConsole(run, "New cash balance", "12345.5"));
  ASSERT_TRUE(atConsole(run, "Set the cash of MARY JONES (3) to 12345.50", "n"));
  // Read from the file while the editor is still running: after the no, Mary still has the 8000
  // she was built with.
  EXPECT_EQ(decodeTraderRecord(recordIn(kTradersFileName, kTraderRecordLength, kMary)).cash, 8000);
  ASSERT_TRUE(atConsole(run, "Traders Command", "c"));
  ASSERT_TRUE(atConsole(run, "record number or part of name", "3"));
  ASSERT_TRUE(atConsole(run, "New cash balance", "12345.5"));
  ASSERT_TRUE(atConsole(run, "Set the cash of MARY JONES (3)", "y"));
  ASSERT_TRUE(waitForConsole(run, "Written.")) << consoleOutput(run);
  TraderRecord mary = decodeTraderRecord(recordIn(kTradersFileName, kTraderRecordLength, kMary));
  EXPECT_EQ(mary.cash, 12345.5f);
  EXPECT_EQ(mary.netWorth, 12345.5f);  // built with net worth = cash

  ASSERT_TRUE(atConsole(run, "Traders Command", "r"));
  ASSERT_TRUE(atConsole(run, "record number or part of name", "john"));
  ASSERT_TRUE(atConsole(run, "Reset JOHN SMITH (2) to a new trader's start", "y"));
  ASSERT_TRUE(waitForConsole(run, "Written.")) << consoleOutput(run);
  ASSERT_TRUE(atConsole(run, "Traders Command", "q"));
  ASSERT_TRUE(waitForConsoleInOrder(run, "Editor Command", "]? "));
  quitEditor(run);
  Market files = openMarket();
  // A reset keeps record and name, but sets cash and net worth to 10000, makes today both the
  // joining day and the last day on, and drops the holdings, so QRN falls from 500 to Mary's 100
  // as in a deletion.
  const TraderRecord john = readTrader(files, kJohn);
  EXPECT_EQ(john.name, padText("JOHN SMITH", kTraderNameLength));
  EXPECT_EQ(john.cash, 10000);
  EXPECT_EQ(john.netWorth, 10000);
  EXPECT_EQ(john.joinedDay, kEditorToday);
  EXPECT_EQ(john.lastOnDay, kEditorToday);
  const TraderHoldings h = holdingsOf(files, kJohn);
  EXPECT_TRUE(h.positions.empty() && h.options.empty() && h.messages.empty());
  EXPECT_EQ(readCompany(files, kQrn).sharesOutstanding, 100);
  closeMarket(files);
}

TEST(EditorTraders, AHangUpInsideTheEditorWritesNothingHalfDone) {
  EditorMarket market;
  market.d = heldMarket();
  market.write();
  writeCallFiles(Caller{});
  // Taken after the call files are written, so that they can be compared too, and before the
  // editor starts, because its log-on already writes to the log.
  const std::map<std::string, std::string> before = snapshotFiles();
  PtyRun run = startHandedOverEditor();
  ASSERT_TRUE(atLine(run, "Enter the editor password", "HOLDFAST", "? "));
  ASSERT_TRUE(atLine(run, "Editor Command", "t"));
  ASSERT_TRUE(atLine(run, "Traders Command", "d"));
  ASSERT_TRUE(atLine(run, "record number or part of name", "john"));
  // The hang-up has to find the question open: John is chosen by then, but no yes has been given.
  ASSERT_TRUE(waitForLineInOrder(run, "Delete JOHN SMITH (2)", "]? ")) << lineOutput(run);
  hangUpLine(run);
  EXPECT_EQ(waitForExit(run), 0);
  // Only the log-on line went into the log; every data file is as it was.
  for (const auto& [name, bytes] : before) {
    if (name != kSysopLogFileName) {
      EXPECT_TRUE(wholeFile(name) == bytes) << name;
    }
  }
  // The name is the caller's, as the editor was handed over from a call; at the console it logs
  // SYSOP. Being the newest line, it also shows that no deletion was logged.
  EXPECT_TRUE(isLogLine(logLine(logCount()), "Editor: JOHN SMITH logged on")) << logLine(logCount());
}

}  // namespace trader_changes_test
