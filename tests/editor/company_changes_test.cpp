// The editor's changes to companies, checked in the records and then in the
// door: a new company listed and bought, a price changed and quoted, a
// delisting refused while the company is held and done when it is not.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "door/number_text.h"
#include "editor/trader_edits.h"
#include "editor/company_edits.h"
#include "market/market_validation.h"
#include "tests/editor/editor_call.h"

namespace company_changes_test {

// Record numbers in the traders file: the first trader built gets record 2 and the second record
// 3, so the order of `d.traders` in each test has to match these two constants.
constexpr int kJohn = 2;
constexpr int kMary = 3;
const std::string kCommandPrompt = "Your Command, Sir [?=Help]? ";
const std::string kBuyPrompt = "Enter [symbol] of stock to buy [?=List]? ";

// A local editor session at the companies prompt.
PtyRun companiesPrompt() {
  // The prompt is waited for but not taken from the output, because the next `atConsole` looks for
  // the same "Companies Command" again. The checks here are EXPECT, since gtest's ASSERT needs a
  // function that returns void.
  PtyRun run = startLocalEditor();
  EXPECT_TRUE(loggedOn(run));
  typeOnConsole(run, "c\r");
  EXPECT_TRUE(waitForConsoleInOrder(run, "Companies Command", "]? "));
  return run;
}

// `quitEditor` waits for the program to exit with 0, so a test that reads the files after this
// call sees what the finished editor left there. A failed ASSERT in here returns from this helper
// but does not stop the test that called it.
void leaveCompanies(PtyRun& run) {
  ASSERT_TRUE(atConsole(run, "Companies Command", "q"));
  ASSERT_TRUE(waitForConsoleInOrder(run, "Editor Command", "]? "));
  quitEditor(run);
}

// A door call of John Smith at his command prompt.
PtyRun johnAtTheDoor() {
  // Two pauses are passed with Enter before the command prompt. The output so far is then thrown
  // away, so that later searches cannot match text from the log-on.
  PtyRun run = startCall(Caller{});
  EXPECT_TRUE(answer(run, "] To Continue...", ""));
  EXPECT_TRUE(answer(run, "] To Continue...", ""));
  EXPECT_TRUE(waitForLine(run, kCommandPrompt)) << lineOutput(run);
  takeLineOutput(run);
  return run;
}

// Returns what the door sent since the last take, up to at least `until`. Taking it empties the
// buffer, so the next call cannot be satisfied by an old copy of the same prompt.
std::string doorSays(PtyRun& run, const std::string& text, const std::string& until) {
  typeOnLine(run, text + "\r");
  EXPECT_TRUE(waitForLine(run, until)) << lineOutput(run);
  return takeLineOutput(run);
}

// `record` is the number in the stocks file, not a position in the list: record 1 is the market
// header, 2 the index, and the first company is 3.
CompanyRecord companyAt(int record) {
  return decodeCompanyRecord(recordIn(kStocksFileName, kStockRecordLength, record));
}
MarketHeader header() { return decodeMarketHeader(recordIn(kStocksFileName, kStockRecordLength, 1)); }
IndexRecord indexRecord() { return decodeIndexRecord(recordIn(kStocksFileName, kStockRecordLength, 2)); }

TEST(EditorCompanies, ANewCompanyIsListedWithAWalkedHistoryAndTradesInTheDoor) {
  EditorMarket market;
  market.d.currentSlot = 17;  // today's prices are in slot 17 of the ring
  market.d.traders = {builtTrader("JOHN SMITH", 10000, kEditorToday)};
  market.write();
  PtyRun run = companiesPrompt();
  ASSERT_TRUE(atConsole(run, "Companies Command", "a"));
  // One case for each way to fail: QRN is well formed but belongs to the company the market starts
  // with, AB is too short, and A-B has the right length but a character that is not allowed.
  const std::pair<const char*, const char*> wrongSymbols[] = {{"QRN", "The symbol QRN is taken by another company."},
                                                              {"AB", "A symbol is three capital letters or digits."},
                                                              {"A-B", "A symbol is three capital letters or digits."}};
  // Each pass looks for the symbol question again, which shows that a refused symbol repeats the
  // question and does not drop back to the menu.
  for (const auto& [wrong, told] : wrongSymbols) {
    ASSERT_TRUE(atConsole(run, "Symbol of the new company", wrong));
    ASSERT_TRUE(waitForConsole(run, told)) << consoleOutput(run);
  }
  // Typed in small letters on purpose: the record checked below must hold NWX in capitals.
  ASSERT_TRUE(atConsole(run, "Symbol of the new company", "nwx"));
  // 29 characters, one more than a name may have.
  ASSERT_TRUE(atConsole(run, "Name of the new company", std::string(29, 'n')));
  ASSERT_TRUE(waitForConsole(run, "A company name has at most 28 characters.")) << consoleOutput(run);
  ASSERT_TRUE(atConsole(run, "Name of the new company", "Newcastle Widgets"));
  // 10.1 is not a whole number of eighths (10.1 * 8 = 80.8), 0.5 is under the lowest starting
  // price of 0.75, and abc is no number.
  for (const char* wrong : {"10.1", "0.5", "abc"}) {
    ASSERT_TRUE(atConsole(run, "Price 60 days ago", wrong));
    // The message itself is not compared here, just that an escape sequence follows the answer.
    // That the question comes again is proved by the next `atConsole`.
    ASSERT_TRUE(waitForConsole(run, "\x1b")) << consoleOutput(run);
  }
  ASSERT_TRUE(atConsole(run, "Price 60 days ago", "10.25"));
  // The question is matched up to "at" and no further, because the price after it is the end of
  // the simulated walk and not the 10.25 typed in.
  ASSERT_TRUE(atConsole(run, "List NWX Newcastle Widgets at", "y"));
  ASSERT_TRUE(waitForConsole(run, "Written.")) << consoleOutput(run);
  leaveCompanies(run);

  EXPECT_EQ(header().companyCount, 2);
  // QRN keeps record 3, so the company added after it is in record 4.
  const CompanyRecord co = companyAt(4);
  EXPECT_EQ(co.nameField, padText("NWX Newcastle Widgets", kNameFieldLength));
  EXPECT_EQ(co.sharesOutstanding, 0);
  EXPECT_EQ(co.daysSinceNews, 15);
  // The walk's first day is the oldest slot (the one after today's), its last today's.
  EXPECT_EQ(co.history[17], 10.25f);
  // Slots are counted from 1 and the array from 0: today's slot 17 is `history[16]`, and slot 18,
  // the oldest, is `history[17]`.
  EXPECT_EQ(co.history[16], co.price);
  EXPECT_EQ(co.high60, *std::max_element(co.history.begin(), co.history.end()));
  EXPECT_EQ(co.low60, *std::min_element(co.history.begin(), co.history.end()));
  // Eighths are exact in binary floating point, so comparing with the floor needs no tolerance:
  // 10.25 * 8 is exactly 82.
  for (float p : co.history) EXPECT_EQ(p * 8, std::floor(p * 8));
  const IndexRecord ix = indexRecord();
  // The index is the sum of the company prices. QRN stands at 35 in each slot, so the new
  // company's walk has to be added to the index day by day and not just to today's price.
  EXPECT_EQ(ix.price, 35 + co.price);
  for (int slot = 0; slot < kHistorySlots; ++slot) EXPECT_EQ(ix.history[slot], 35 + co.history[slot]);
  EXPECT_TRUE(isLogLine(logLine(logCount()), "Editor: NWX Newcastle Widgets listed at " + formatFixed3(co.price, 0)))
      << logLine(logCount());

  // The editor has ended by now, so the door can know of NWX only from the files.
  PtyRun door = johnAtTheDoor();
  doorSays(door, "b", kBuyPrompt);
  const std::string quoted = doorSays(door, "nwx", "[0]? ");
  EXPECT_NE(quoted.find("   NWX   Newcastle Widgets"), std::string::npos) << quoted;
  const std::string bought = doorSays(door, "100", kCommandPrompt);
  EXPECT_NE(bought.find("You bought 100 shares of NWX at $"), std::string::npos) << bought;
  // The session is stopped before the files are read, so that the purchase is checked without a
  // program still running on them.
  stopPtyRun(door);
  EXPECT_EQ(companyAt(4).sharesOutstanding, 100);
  Market files = openMarket();
  const TraderHoldings h = holdingsOf(files, kJohn);
  ASSERT_EQ(h.positions.size(), 1u);
  // A position names its company by record number, the link a delisting has to keep right.
  EXPECT_EQ(h.positions[0].second.company, 4);
  EXPECT_EQ(h.positions[0].second.shares, 100);
  closeMarket(files);
}

// The editor sets only prices maintenance's move keeps and whose option strikes fit their 16 bits;
// a new company's simulated days may start from setup's lowest starting price.
TEST(EditorCompanies, PricesKeepTheOneRuleEveryProgramChecks) {
  // The same price goes through both checks, since the two differ at the low end: `company` is the
  // message expected for a listed price, `starting` the one for the first day of a new company's
  // walk.
  struct Case {
    double price;
    const char* company;   // "" when accepted
    const char* starting;
  };
  const char* const low = "A price is at least 1 and at most 32749.875 dollars.";
  const char* const lowStart = "A price is at least 0.75 and at most 32749.875 dollars.";
  const char* const eighths = "A price is a whole number of eighths (.125, .25, .375, .5, .625, .75, .875).";
  // The prices sit on both sides of each limit. 0.75 and 0.875 will do as a start but not as a
  // listed price, 1.0625 is 8.5 eighths, and 32750 is a whole number of eighths but one eighth
  // over the top. For 0.625 and -1 the range message is expected.
  const Case cases[] = {
      {0.625, low, lowStart}, {0.75, low, ""},         {0.875, low, ""},        {1, "", ""},
      {1.0625, eighths, eighths}, {32749.875, "", ""}, {32750, low, lowStart}, {-1, low, lowStart},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(priceProblem(c.price), c.company) << c.price;
    EXPECT_EQ(startingPriceProblem(c.price), c.starting) << c.price;
  }
}

TEST(EditorCompanies, APriceChangeIsQuotedInTheDoor) {
  EditorMarket market;
  market.d.traders = {builtTrader("JOHN SMITH", 10000, kEditorToday)};
  market.write();
  PtyRun run = companiesPrompt();
  ASSERT_TRUE(atConsole(run, "Companies Command", "p"));
  ASSERT_TRUE(atConsole(run, "Which company", "qrn"));
  ASSERT_TRUE(waitForConsole(run, "QRN Quarn Holdings is at 35.000.")) << consoleOutput(run);
  // 40.1 * 8 is 320.8, so this is refused; the 40.125 entered later is exactly 321 eighths.
  ASSERT_TRUE(atConsole(run, "New price", "40.1"));
  ASSERT_TRUE(waitForConsole(run, "A price is a whole number of eighths")) << consoleOutput(run);
  // Each of these is one eighth outside the range, so a limit that is off by a single step would
  // show.
  for (const char* outside : {"0.875", "32750"}) {
    ASSERT_TRUE(atConsole(run, "New price", outside));
    ASSERT_TRUE(waitForConsole(run, "A price is at least 1 and at most 32749.875 dollars.")) << consoleOutput(run);
  }
  ASSERT_TRUE(atConsole(run, "New price", "40.125"));
  ASSERT_TRUE(atConsole(run, "Set the price of QRN Quarn Holdings to 40.125", "y"));
  ASSERT_TRUE(waitForConsole(run, "Written.")) << consoleOutput(run);
  leaveCompanies(run);
  EXPECT_NE(wholeFile(kSysopLogFileName).find("Editor: price of QRN from 35.000 to 40.125"), std::string::npos);
  const CompanyRecord co = companyAt(3);
  EXPECT_EQ(co.price, 40.125f);
  // In this market today's slot is the last one. It takes the new price while the day before keeps
  // 35, so the 60-day high rises to 40.125 and the low stays at 35.
  EXPECT_EQ(co.history[59], 40.125f);
  EXPECT_EQ(co.history[58], 35);
  EXPECT_EQ(co.high60, 40.125f);
  EXPECT_EQ(co.low60, 35);
  // QRN is the only company, so the index must equal its price.
  EXPECT_EQ(indexRecord().price, 40.125f);
  EXPECT_EQ(indexRecord().high60, 40.125f);

  PtyRun door = johnAtTheDoor();
  doorSays(door, "b", kBuyPrompt);
  // The door writes the low as 35 where the editor wrote 35.000, so the two programs' texts cannot
  // share one expected string.
  EXPECT_NE(doorSays(door, "qrn", "[0]? ").find("   60 Day Hi: 40.125   60 Day Lo: 35   Current: 40.125\r\n"),
            std::string::npos);
  stopPtyRun(door);
}

TEST(EditorCompanies, DelistingIsRefusedWhileHeldAndRenumbersTheRestWhenDone) {
  EditorMarket market;
  // The companies get records 3, 4 and 5. ZAP stands in the middle so that removing it leaves one
  // company in place and moves another.
  market.d.companies = {builtCompany("QRN", "Quarn Holdings", 35), builtCompany("ZAP", "Zapata Wireless", 12.5f),
                        builtCompany("BLU", "Bluewater Ferries", 8)};
  // The shares outstanding agree with the positions built below: 300 of QRN with John and 100 of
  // BLU with Mary.
  market.d.companies[0].sharesOutstanding = 300;
  market.d.companies[2].sharesOutstanding = 100;
  market.d.traders = {builtTrader("JOHN SMITH", 10000, kEditorToday), builtTrader("MARY JONES", 10000, kEditorToday)};
  market.d.positions = {builtPosition(kJohn, 3, 300, 30), builtPosition(kMary, 5, 100, 8)};
  // John has shares of QRN and calls on BLU, Mary the reverse with puts on QRN. Both kinds of
  // holding must therefore stop a delisting, and both must be renumbered.
  market.d.options = {builtOption(kMary, 3, 200, 4, 35, "PU", 1), builtOption(kJohn, 5, 100, 4, 10, "CA", 1)};
  market.write();
  PtyRun run = companiesPrompt();
  const auto before = snapshotFiles();  // with the log-on line
  ASSERT_TRUE(atConsole(run, "Companies Command", "d"));
  ASSERT_TRUE(atConsole(run, "Which company", "QRN"));
  ASSERT_TRUE(waitForConsoleInOrder(
      run, "QRN Quarn Holdings cannot be delisted while it is held by:", "MARY JONES (3): 200 puts"))
      << consoleOutput(run);
  // John's line is searched for separately, so the test does not depend on where he comes in the
  // list.
  EXPECT_NE(consoleOutput(run).find("JOHN SMITH (2): 300 shares"), std::string::npos) << consoleOutput(run);
  // The snapshot includes the sysop log, so a refusal may not even add a line there.
  EXPECT_TRUE(snapshotFiles() == before);

  ASSERT_TRUE(atConsole(run, "Companies Command", "d"));
  ASSERT_TRUE(atConsole(run, "Which company", "zap"));
  ASSERT_TRUE(atConsole(run, "Delist ZAP Zapata Wireless", "y"));
  ASSERT_TRUE(waitForConsole(run, "Written.")) << consoleOutput(run);
  leaveCompanies(run);

  EXPECT_EQ(header().companyCount, 2);
  EXPECT_EQ(companyAt(4).symbol(), "BLU");
  EXPECT_EQ(companyAt(4).sharesOutstanding, 100);
  // 35 for QRN and 8 for BLU; the 12.5 of ZAP has left the sum.
  EXPECT_EQ(indexRecord().price, 43);
  Market files = openMarket();
  // 0 is the answer for a symbol that is not listed; no company can have that record number.
  EXPECT_EQ(findCompany(files, "ZAP"), 0);
  // BLU moved from record 5 to 4, so Mary's shares and John's calls must follow it. John's QRN
  // position stays at 3, as it lies before the gap.
  EXPECT_EQ(holdingsOf(files, kMary).positions.at(0).second.company, 4);
  EXPECT_EQ(holdingsOf(files, kJohn).options.at(0).second.company, 4);
  EXPECT_EQ(holdingsOf(files, kJohn).positions.at(0).second.company, 3);
  EXPECT_NO_THROW(validateMarketFiles(files));
  closeMarket(files);
}

// A delisting moves the record numbers of the companies after it, which a
// caller in the middle of a trade holds: it waits until no one else is on. That
// is said when it is chosen, and checked again when it is written.
TEST(EditorCompanies, DelistingWaitsUntilNoCallerIsOn) {
  EditorMarket market;
  market.d.companies = {builtCompany("QRN", "Quarn Holdings", 35), builtCompany("ZAP", "Zapata Wireless", 12.5f)};
  market.d.traders = {builtTrader("JOHN SMITH", 10000, kEditorToday)};
  market.write();
  // Optional, so that one call can be ended and destroyed and a second one put in the same
  // variable later.
  std::optional<PtyRun> door = johnAtTheDoor();
  PtyRun run = companiesPrompt();
  const auto before = snapshotFiles();  // with the log-on lines
  ASSERT_TRUE(atConsole(run, "Companies Command", "d"));
  ASSERT_TRUE(waitForConsoleInOrder(run, "This change waits until no caller is on the market; a caller is on now.",
                                    "Companies Command"))
      << consoleOutput(run);
  // The refusal must come before the company is asked for, so the sysop does not answer questions
  // in vain.
  EXPECT_EQ(consoleOutput(run).find("Which company"), std::string::npos) << consoleOutput(run);
  EXPECT_TRUE(snapshotFiles() == before);
  // The call goes on as before.
  EXPECT_NE(doorSays(*door, "c", kCommandPrompt).find("QRN"), std::string::npos);
  stopPtyRun(*door);
  door.reset();

  // A caller who comes in while the sysop answers the questions still stops it.
  ASSERT_TRUE(atConsole(run, "Companies Command", "d"));
  ASSERT_TRUE(atConsole(run, "Which company", "qrn"));
  // Waits without answering, which leaves the confirmation open while John logs on; the first
  // check has already passed at this point.
  ASSERT_TRUE(waitForConsoleInOrder(run, "Delist QRN Quarn Holdings", "]? ")) << consoleOutput(run);
  door = johnAtTheDoor();
  // Taken after John is on, because his log-on changes the files itself.
  const auto withCaller = snapshotFiles();
  ASSERT_TRUE(atConsole(run, "Delist QRN Quarn Holdings", "y"));
  ASSERT_TRUE(waitForConsole(run, "This change waits until no caller is on the market. Nothing was written."))
      << consoleOutput(run);
  EXPECT_TRUE(snapshotFiles() == withCaller);
  stopPtyRun(*door);
  door.reset();

  // Once the call has ended, the delisting is done.
  ASSERT_TRUE(atConsole(run, "Companies Command", "d"));
  ASSERT_TRUE(atConsole(run, "Which company", "qrn"));
  ASSERT_TRUE(atConsole(run, "Delist QRN Quarn Holdings", "y"));
  ASSERT_TRUE(waitForConsole(run, "Written.")) << consoleOutput(run);
  leaveCompanies(run);
  EXPECT_EQ(header().companyCount, 1);
  // ZAP has moved up from record 4 to 3.
  EXPECT_EQ(companyAt(3).symbol(), "ZAP");
}

}  // namespace company_changes_test
