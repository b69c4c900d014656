// A market holding a company price outside the price rule, as an earlier
// release's editor could set one: the door and maintenance refuse it and say
// where to mend it, the editor opens it (changing nothing by opening), names
// the company, and once its price is set within the rule the others run again.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/editor/editor_call.h"

namespace prices_outside_rule_test {

constexpr const char* kMaintTime = "2027-03-14 23:30:00";

// QXMAINT in the current folder on the faked day: its exit status and console.
std::pair<int, std::string> runMaintenance() {
  PtyRunOptions o;
  o.program = builtProgram("QXMAINT");
  o.fakeTime = kMaintTime;
  PtyRun run = startPtyRun(o);
  const int status = waitForExit(run, 30000);
  return {status, consoleOutput(run)};
}

// A door call of John Smith: what his line showed up to the command prompt or the return to the BBS.
std::string johnsCall() {
  PtyRun run = startCall(Caller{});
  EXPECT_TRUE(answer(run, "] To Continue...", ""));
  for (int waited = 0; waited < kPatientWaitMs; waited += 20) {
    const std::string& out = lineOutput(run);
    if (out.find("Returning to Test Board") != std::string::npos) break;
    if (out.find("] To Continue...", out.find("] To Continue...") + 1) != std::string::npos) break;
    drainFor(run, 20);
  }
  const std::string out = lineOutput(run);
  stopPtyRun(run);
  return out;
}

CompanyRecord elm() { return decodeCompanyRecord(recordIn(kStocksFileName, kStockRecordLength, 4)); }

// The editor's market with a second company, ELM, at `elmPrice`, one market day to run.
void writeWithElm(EditorMarket& market, float elmPrice) {
  market.d.lastMarketDay = kEditorToday - 1;
  market.d.companies.push_back(builtCompany("ELM", "Elm Street Lumber", elmPrice));
  market.d.traders = {builtTrader("JOHN SMITH", 10000, kEditorToday), builtTrader("SYSOP", 2500, kEditorToday)};
  market.write();
}

// The refusals, the editor's note and its mend, for a price below the rule and one above it; the
// second through the editor as the door's E command starts it, on the caller's line.
TEST(PricesOutsideRule, DoorAndMaintenanceRefuseItAndRunAgainOnceTheEditorSetsThePrice) {
  struct Case {
    float price;
    const char* shown;
    bool handedOver;
  };
  const Case cases[] = {{0.875f, "0.875", false}, {40000.0f, "40000", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EditorMarket market;  // a folder of its own for each price
    writeWithElm(market, c.price);
    const auto untouched = snapshotFiles();
    const std::string fault = std::string("QXSTOCKS.dat: company record 4 has the price ") + c.shown +
                              ", not 1 ... 32749.875; set it with the editor, QXREPORT";

    const std::string refused = johnsCall();
    EXPECT_NE(refused.find("The stock market files on this board are damaged: " + fault +
                           ".\r\n\r\nPlease tell the sysop; nothing has been changed.\r\n"),
              std::string::npos)
        << refused;
    const auto [stopped, stoppedOut] = runMaintenance();
    EXPECT_EQ(stopped, 1) << stoppedOut;
    EXPECT_NE(stoppedOut.find("QXMAINT stopped: " + fault + " - nothing was changed"), std::string::npos)
        << stoppedOut;
    EXPECT_TRUE(snapshotFiles() == untouched);

    if (c.handedOver) writeCallFiles(Caller{"SYSOP"});
    PtyRun editor = c.handedOver ? startHandedOverEditor() : startLocalEditor();
    const std::string note = std::string("Company ELM (record 4): price ") + c.shown +
                             ", outside 1 ... 32749.875; set it with C P.\r\n";
    ASSERT_TRUE(waitForConsoleInOrder(editor, note, "Enter the editor password")) << consoleOutput(editor);
    EXPECT_EQ(consoleOutput(editor).find("QRN ("), std::string::npos) << consoleOutput(editor);
    // Opening wrote nothing: the files are as they were until the sysop logs on.
    EXPECT_TRUE(snapshotFiles() == untouched);
    auto type = [&](const std::string& piece, const std::string& text, const std::string& end = "]? ") {
      return c.handedOver ? atLine(editor, piece, text, end) : atConsole(editor, piece, text, end);
    };
    ASSERT_TRUE(type("Enter the editor password", "HOLDFAST", "? "));
    ASSERT_TRUE(type("Editor Command", "c"));
    ASSERT_TRUE(type("Companies Command", "p"));
    ASSERT_TRUE(type("Which company", "elm"));
    ASSERT_TRUE(type("New price", "1"));
    ASSERT_TRUE(type("Set the price of ELM Elm Street Lumber to 1.000", "y"));
    ASSERT_TRUE(type("Companies Command", "q"));
    ASSERT_TRUE(type("Editor Command", "q"));
    EXPECT_EQ(waitForExit(editor), 0);
    EXPECT_EQ(elm().price, 1.0f);
    EXPECT_NE(wholeFile(kSysopLogFileName).find(std::string("Editor: price of ELM from ") + c.shown), std::string::npos);

    const std::string played = johnsCall();
    EXPECT_EQ(played.find("damaged"), std::string::npos) << played;
    EXPECT_NE(played.find("Searching Stock Exchange Records For Your Name."), std::string::npos) << played;
    const auto [ran, ranOut] = runMaintenance();
    EXPECT_EQ(ran, 0) << ranOut;
    EXPECT_NE(ranOut.find("Maintenance program complete!"), std::string::npos) << ranOut;
    EXPECT_GE(elm().price, 1.0f);
  }
}

// Only a price outside the rule is let through, and only one that is a number: the
// editor refuses every other fault as before, and writes nothing.
TEST(PricesOutsideRule, TheEditorStillRefusesEveryOtherFault) {
  struct Case {
    float price;
    int ownersCount;  // written into the owners' header; 0 leaves it as built
    const char* fault;
  };
  const Case cases[] = {
      {std::numeric_limits<float>::quiet_NaN(), 0,
       "QXSTOCKS.dat: company record 4 has the price not a number, not 1 ... 32749.875."},
      {std::numeric_limits<float>::infinity(), 0, "QXSTOCKS.dat: company record 4 has the price inf"},
      {0.875f, 40, "QXOWNERS.dat: the header counts 40 records but the file holds 2."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    EditorMarket market;
    writeWithElm(market, c.price);
    if (c.ownersCount != 0) {
      RecordFile owners = openRecordFile(kOwnersFileName, kOwnerRecordLength, OpenMode::existing);
      writeCountHeader(owners, static_cast<std::int16_t>(c.ownersCount));
      closeRecordFile(owners);
    }
    const auto untouched = snapshotFiles();
    PtyRun editor = startLocalEditor();
    ASSERT_TRUE(waitForConsoleInOrder(editor, std::string("The stock market files here are damaged: ") + c.fault,
                                      "The editor changes nothing in a damaged market."))
        << consoleOutput(editor);
    EXPECT_EQ(consoleOutput(editor).find("Enter the editor password"), std::string::npos);
    waitForExit(editor);
    EXPECT_TRUE(snapshotFiles() == untouched);
  }
}

}  // namespace prices_outside_rule_test
