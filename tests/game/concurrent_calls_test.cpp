// Several callers at once on one market, through the real door on their own
// lines: every trade counts, maintenance and setup wait for or refuse calls.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/rules/game_rules.h"
#include "market/market.h"
#include "market/records.h"
#include "tests/game/door_call.h"
#include "tests/support/market_builder.h"
#include "tests/support/market_snapshot.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/text_patterns.h"

namespace concurrent_calls_test {

const std::string kCommandPrompt = "Your Command, Sir [?=Help]? ";
const std::string kFakeTime = "2027-03-16 10:00:00";
// Day of the year: 31 + 28 + 16 = 75.
constexpr int kToday = 75;  // 16 March 2027 in a market started in 27

using Script = std::vector<std::pair<std::string, std::string>>;  // prompt, then what is typed

// Node n's configuration file names its own drop file, in a folder of its own.
PtyRun startNode(int n, const std::string& name, std::vector<std::pair<std::string, std::string>> env = {},
                 const std::string& fakeTime = kFakeTime) {
  // writeCallFiles puts DOOR.SYS in the current folder, which all nodes share, and the rename
  // below moves it to this node's folder. Nodes must therefore be started one after another: a
  // second start before the rename would overwrite the first caller's name.
  Caller c;
  c.name = name;
  c.fakeTime = fakeTime;
  writeCallFiles(c);
  const std::string cfg = "NODE" + std::to_string(n) + ".CFG";
  const std::string drop = "node" + std::to_string(n) + "/DOOR.SYS";
  std::filesystem::create_directories("node" + std::to_string(n));
  std::filesystem::rename("DOOR.SYS", drop);
  writeCrLfFile(cfg, {"Quarn Street Jorvo door", drop, "Test Board"});
  PtyRunOptions o;
  o.program = builtProgram("QXJORVO");
  o.args = {cfg};
  o.callerLine = true;
  o.fakeTime = fakeTime;
  o.env = std::move(env);
  return startPtyRun(o);
}

// A registered caller passes two pauses and is at the command prompt. A new one passes a single
// pause, then registers and declines the instructions.
Script logOn(bool registered) {
  if (registered) return {{"] To Continue...", ""}, {"] To Continue...", ""}};
  return {{"] To Continue...", ""},
          {"Do you wish to register as a stock trader [y/N]? ", "y"},
          {"Do you want instructions [y/N]? ", "n"}};
}

// Buys, sells, shorts, covers, and buys and sells options: ends holding 200 ABC and nothing else.
Script tradingRound() {
  // Seven trades are confirmed on the way: ABC bought and sold, XYZ shorted and covered, calls
  // bought and sold, and 200 ABC bought at the end. The last entry only presses Enter at the
  // command prompt, which it can reach only once that final purchase is done. A trade added here
  // also changes the count of 7 and the holdings expected by the test.
  const std::string buy = "Enter [symbol] of stock to buy [?=List]? ";
  return {{kCommandPrompt, "b"},
          {buy, "abc"},
          {"How many shares do you wish to to buy [0]? ", "100"},
          {kCommandPrompt, "s"},
          {"Enter [symbol] of stock to sell [<\xd9=None]? ", "abc"},
          {"How many shares do you wish to to sell [0]? ", "100"},
          {kCommandPrompt, "s"},
          {"Do you wish to sell short [y/N]? ", "y"},
          {"Enter [symbol] of stock to sell short [<\xd9=None]? ", "xyz"},
          {"How many shares do you wish to to sell short [0]? ", "100"},
          {kCommandPrompt, "b"},
          {buy, "xyz"},
          {"How many shares do you wish to to buy [0]? ", "100"},
          {kCommandPrompt, "o"},
          {"Do You Wish To [B]uy Or [D]isplay? ", "b"},
          {"] of stock to option [?=List]? ", "abc"},
          {"Buy [C]alls Or [P]uts? ", "c"},
          {"Option To Buy At [1]", "1"},
          {"Option Expires In [1]", "1"},
          {"How many options do you wish to to buy [0]? ", "100"},
          {"Do You Wish To [B]uy [S]ell [D]isplay? ", "s"},
          {"How many do you wish to to sell [0]? ", "100"},
          {"Do You Wish To [B]uy Or [D]isplay? ", ""},
          {kCommandPrompt, "b"},
          {buy, "abc"},
          {"How many shares do you wish to to buy [0]? ", "200"},
          {kCommandPrompt, ""}};
}

struct Node {
  std::string name;
  PtyRun run;
  Script script;
  // Index of the script entry whose prompt is awaited next; equal to the script's size when the
  // caller has finished.
  std::size_t step = 0;
  // Output already taken from the line, kept because taking it empties the line's buffer and the
  // confirmations are counted at the end.
  std::string seen;
};

// The money the caller's screens confirmed: credits minus costs.
double confirmedMoney(const std::string& seen) {
  double sum = 0;
  // Group 1 tells cost from credit and group 2 is the amount, with an optional space after the
  // dollar sign. Buying 100 ABC at 35 costs 3605 and selling them credits 3395, which sums to
  // -210.
  for (const auto& m : allMatches(seen, "Total (cost of|credit from) this transaction: \\$ ?(-?[0-9.]+)")) {
    const double amount = std::stod(m[2]);
    sum += m[1] == "cost of" ? -amount : amount;
  }
  return sum;
}

int confirmations(const std::string& seen) {
  return occurrences(seen, "Total cost of this transaction: $") +
         occurrences(seen, "Total credit from this transaction: $");
}

struct CallersAtOnce : ::testing::Test {
  // The order of these two members matters: the guard is built from folder.path, and on the way
  // out it is destroyed before the folder. The programs started by a test find the market through
  // the current folder.
  ScratchFolder folder{"callers"};
  CurrentDirectoryGuard here{folder.path};
  void SetUp() override {
    MarketDescription d;
    d.startYear = 27;
    d.startDay = 1;
    d.lastMarketDay = kToday;
    // Companies take records 3 and 4 and traders records 2 to 5, in the order given here; the
    // tests below rely on these numbers.
    d.companies = {builtCompany("ABC", "Abacus Holdings", 35.0f), builtCompany("XYZ", "Xylo Works", 20.0f)};
    for (const char* name : {"ALICE ABLE", "BOB BAKER", "CAROL CLARK", "DAVE DRAKE"}) {
      d.traders.push_back(builtTrader(name, kStartingCash, kToday - 1, 1));
    }
    buildMarket(folder.path, d);
  }
  Bytes record(const char* file, int length, int n) const {
    // A record that cannot be read becomes zero bytes of full length, so the decoders still get a
    // buffer of the size they expect and the comparison fails instead of the read.
    return readBuiltRecord(folder.path, file, length, n).value_or(Bytes(length, 0));
  }
  // Record 1 of the file is its header, and the highest record counts it, so data records run from
  // 2 up to and including this number.
  int count(const char* file, int length) const { return decodeCountHeader(record(file, length, 1)).highestRecord; }
  // Worked out from the file's size, independently of the header, so that comparing it with
  // count() shows records written past the count or counted but not written.
  int records(const char* file, int length) const {
    return static_cast<int>(std::filesystem::file_size(folder.path + "/" + file) / length);
  }
};

TEST_F(CallersAtOnce, EightCallersTradingTheSameCompaniesAllCount) {
  const std::vector<std::string> names = {"ALICE ABLE", "BOB BAKER",  "CAROL CLARK", "DAVE DRAKE",
                                          "ERIN EAST",  "FRED FROST", "GINA GRAY",   "HANK HILL"};
  std::vector<Node> nodes;
  for (std::size_t k = 0; k < names.size(); ++k) {
    Node n;
    n.name = names[k];
    // The first four names are in the market that SetUp built; the other four register during the
    // call, so new trader records are added while others trade.
    n.script = logOn(k < 4);
    for (const auto& step : tradingRound()) n.script.push_back(step);
    n.run = startNode(static_cast<int>(k) + 1, names[k]);
    nodes.push_back(std::move(n));
  }
  // Each caller answers its next prompt as soon as it is there, all of them in turn.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  // One thread plays all callers. Each pass gives every unfinished caller 5 ms to produce output
  // and answers those whose prompt has come, so their trades interleave. The deadline ends the
  // loop if a caller gets stuck.
  for (bool busy = true; busy && std::chrono::steady_clock::now() < deadline;) {
    busy = false;
    for (Node& n : nodes) {
      if (n.step == n.script.size()) continue;
      busy = true;
      drainFor(n.run, 5);
      if (lineOutput(n.run).find(n.script[n.step].first) == std::string::npos) continue;
      // Taken before typing, so that the prompt just answered cannot match again when a later
      // entry waits for the same text.
      n.seen += takeLineOutput(n.run);
      typeOnLine(n.run, n.script[n.step].second + "\r");
      ++n.step;
    }
  }
  for (Node& n : nodes) {
    // The message is evaluated only when the check fails, and then step is below the script's
    // size, so the index is in range.
    EXPECT_EQ(n.step, n.script.size()) << n.name << " stopped at \"" << n.script[n.step].first << "\":\n"
                                       << n.seen << lineOutput(n.run);
    // The script's last Enter brings the prompt once more. Waiting for it collects the remaining
    // output, and waiting for the exit after the hang-up means no door is still writing when the
    // files are read below.
    waitForLine(n.run, kCommandPrompt);
    n.seen += takeLineOutput(n.run);
    hangUpLine(n.run);
    waitForExit(n.run);
  }

  // Every caller registered once; the counts are the records in use.
  const int traders = decodeTraderFileHeader(record(kTradersFileName, kTraderRecordLength, 1)).highestRecord;
  // The header record plus eight callers, four built and four registered.
  EXPECT_EQ(traders, 9);
  EXPECT_EQ(records(kTradersFileName, kTraderRecordLength), traders);
  std::map<int, std::string> traderOf;
  for (int r = 2; r <= traders; ++r) {
    const TraderRecord t = decodeTraderRecord(record(kTradersFileName, kTraderRecordLength, r));
    traderOf[r] = t.name;
  }
  for (const Node& n : nodes) {
    // Counts the records bearing this name and remembers the last one. Two callers given the same
    // new record, or one registered twice, would make the count differ from 1.
    int found = 0, at = 0;
    for (const auto& [r, name] : traderOf) {
      if (name == padText(n.name, kTraderNameLength)) ++found, at = r;
    }
    // Stops here on failure, since the record number in at would be 0 or ambiguous for the cash
    // check.
    ASSERT_EQ(found, 1) << n.name;
    const TraderRecord t = decodeTraderRecord(record(kTradersFileName, kTraderRecordLength, at));
    EXPECT_EQ(confirmations(n.seen), 7) << n.name << n.seen;
    // Built and newly registered callers both start with kStartingCash, so the cash on disk has to
    // equal that plus what their screens reported. A write lost between two callers would show
    // here; the tolerance covers amounts rounded for display.
    EXPECT_NEAR(t.cash, kStartingCash + confirmedMoney(n.seen), 0.05) << n.name;
  }
  // Per company the positions add up to its shares outstanding; each caller holds 200 ABC, no XYZ.
  const int positions = count(kOwnersFileName, kOwnerRecordLength);
  EXPECT_EQ(records(kOwnersFileName, kOwnerRecordLength), positions);
  std::map<int, float> sharesOf;
  std::map<std::pair<int, int>, int> holding;
  for (int p = 2; p <= positions; ++p) {
    const SharePosition h = decodeSharePosition(record(kOwnersFileName, kOwnerRecordLength, p));
    // Trader 0 marks a free position record, left behind by a holding that was closed.
    if (h.trader == 0) continue;
    sharesOf[h.company] += h.shares;
    holding[{h.trader, h.company}] += h.shares;
  }
  for (int c : {3, 4}) {
    EXPECT_FLOAT_EQ(decodeCompanyRecord(record(kStocksFileName, kStockRecordLength, c)).sharesOutstanding, sharesOf[c])
        << c;
  }
  // Eight callers with 200 shares each.
  EXPECT_FLOAT_EQ(sharesOf[3], 1600);
  EXPECT_FLOAT_EQ(sharesOf[4], 0);
  for (int r = 2; r <= traders; ++r) {
    if (traderOf[r] == padText("", kTraderNameLength)) continue;
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    // Indexing the map gives 0 for a pair without a position, which is what the XYZ line expects.
    EXPECT_EQ((holding[{r, 3}]), 200) << traderOf[r];
    EXPECT_EQ((holding[{r, 4}]), 0) << traderOf[r];
  }
  // Every option bought was sold again: no holding is left in use.
  const int options = count(kOptionsFileName, kOptionRecordLength);
  EXPECT_EQ(records(kOptionsFileName, kOptionRecordLength), options);
  for (int o = 2; o <= options; ++o) {
    // A quantity of 0 marks an option record as free.
    EXPECT_EQ(decodeOptionPosition(record(kOptionsFileName, kOptionRecordLength, o)).quantity, 0) << o;
  }
}

TEST_F(CallersAtOnce, ASecondCallerPlaysWhileTheFirstSitsAtThePrompt) {
  PtyRun first = startNode(1, "ALICE ABLE");
  ASSERT_TRUE(answer(first, "] To Continue...", ""));
  ASSERT_TRUE(answer(first, "] To Continue...", ""));
  ASSERT_TRUE(waitForLine(first, kCommandPrompt)) << lineOutput(first);
  PtyRun second = startNode(2, "BOB BAKER");
  ASSERT_TRUE(answer(second, "] To Continue...", "")) << lineOutput(second);
  ASSERT_TRUE(answer(second, "] To Continue...", ""));
  ASSERT_TRUE(answer(second, kCommandPrompt, "b"));
  ASSERT_TRUE(answer(second, "Enter [symbol] of stock to buy [?=List]? ", "abc"));
  ASSERT_TRUE(answer(second, "How many shares do you wish to to buy [0]? ", "100"));
  // answer() leaves the output in the buffer, so the prompt at which "b" was typed is still there;
  // the second one means that the purchase is finished.
  ASSERT_TRUE(waitForLineTimes(second, kCommandPrompt, 2)) << lineOutput(second);
  EXPECT_NE(lineOutput(second).find("You bought 100 shares of ABC"), std::string::npos);
  // Bob is the second trader built, hence record 3. The cost is 100 x 35 x 1.03 = 3605, read while
  // both calls are still open, so the trade must reach the disk before the call ends.
  EXPECT_EQ(decodeTraderRecord(record(kTradersFileName, kTraderRecordLength, 3)).cash, 10000 - 3605);
  stopPtyRun(second);
  stopPtyRun(first);
}

// A caller logged on, at the command prompt.
PtyRun callerAtPrompt(int node, const std::string& name, const std::string& fakeTime) {
  PtyRun call = startNode(node, name, {}, fakeTime);
  // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
  // function that returns a run.
  EXPECT_TRUE(answer(call, "] To Continue...", ""));
  EXPECT_TRUE(answer(call, "] To Continue...", ""));
  EXPECT_TRUE(waitForLine(call, kCommandPrompt)) << lineOutput(call);
  return call;
}

// QXMAINT on the night after the market's last day, its clock at its normal pace.
PtyRun nextNightsMaintenance(std::vector<std::pair<std::string, std::string>> env) {
  PtyRunOptions o;
  o.program = builtProgram("QXMAINT");
  // Day 76, one past the built market's last day, so there is a day to process.
  o.fakeTime = "2027-03-17 23:30:00";
  o.env = std::move(env);
  return startPtyRun(o);
}

TEST_F(CallersAtOnce, MaintenanceWaitsForTheCallsAndTurnsNewCallersAway) {
  PtyRun call = callerAtPrompt(1, "ALICE ABLE", kFakeTime);
  PtyRun maint = nextNightsMaintenance({{"QXMAINT_WAIT_SECONDS", "600"}});
  // The late caller may start only after this message; before it, maintenance might not have
  // closed the market yet and the caller could get in.
  ASSERT_TRUE(waitForConsole(maint, "waiting up to 600 seconds")) << consoleOutput(maint);
  ASSERT_TRUE(waitForLine(call, "NOTICE! The market closes for maintenance in [5] minutes...")) << lineOutput(call);

  PtyRun late = startNode(2, "BOB BAKER");
  ASSERT_TRUE(answer(late, "] To Continue...", ""));
  ASSERT_TRUE(waitForLine(late, "The stock exchange is closed for maintenance right now.")) << lineOutput(late);
  ASSERT_TRUE(waitForLine(late, "It will reopen shortly: please try again in a few minutes.")) << lineOutput(late);
  waitForExit(late);
  // Maintenance is still waiting at this point, so the notice and the refusal both came during the
  // wait.
  EXPECT_FALSE(maint.exited);

  hangUpLine(call);
  waitForExit(call);
  // Thirty seconds is far less than the 600 of the wait, so finishing in time means the end of the
  // last call released it.
  EXPECT_EQ(waitForExit(maint, 30000), 0) << consoleOutput(maint);
  EXPECT_NE(consoleOutput(maint).find("Maintenance program complete!"), std::string::npos);
}

// The nightly event with the door's clock running fast: the call in progress is
// told when the market closes, given the time warnings and ended by its own
// time limit; a caller who comes meanwhile is told the market is closed for
// maintenance; maintenance then runs, long before its wait would have ended.
TEST_F(CallersAtOnce, MaintenanceWarnsTheCallsEndsThemInTimeAndThenRuns) {
  PtyRun call = callerAtPrompt(1, "ALICE ABLE", "2027-03-16 10:00:00 x50");
  // The test's own steady clock, unaffected by the faked times of the door and of maintenance.
  const auto started = std::chrono::steady_clock::now();
  PtyRun maint = nextNightsMaintenance({{"QXMAINT_NOTICE_MINUTES", "2"}});
  ASSERT_TRUE(waitForConsoleInOrder(maint, "waiting up to 180 seconds...",
                                    "the calls in progress are told that it closes for maintenance in 2 minutes"))
      << consoleOutput(maint);

  PtyRun late = startNode(2, "BOB BAKER");
  ASSERT_TRUE(answer(late, "] To Continue...", ""));
  ASSERT_TRUE(waitForLine(late, "The stock exchange is closed for maintenance right now.")) << lineOutput(late);
  EXPECT_EQ(waitForExit(late), 0);

  // The caller keeps answering the prompt, so only the time limit can end the call.
  const std::vector<std::string> ending = {"NOTICE! The market closes for maintenance in [2] minutes...",
                                           "CAUTION! [1] minute remaining before time expires...",
                                           "Sorry but your time has expired!", "Returning to Test Board"};
  // Enter goes out every 300 ms, which is 15 seconds on a clock running 50 times as fast, so the
  // caller never looks idle. The loop ends at the farewell line or after the patient wait.
  for (int waited = 0; lineOutput(call).find(ending.back()) == std::string::npos && waited < kPatientWaitMs;
       waited += 300) {
    typeOnLine(call, "\r");
    drainFor(call, 300);
  }
  EXPECT_EQ(waitForExit(call), 0);
  // Each search starts where the previous text ended, so the texts must appear in this order and
  // not merely somewhere in the output.
  std::size_t from = 0;
  for (const std::string& text : ending) {
    const std::size_t at = lineOutput(call).find(text, from);
    ASSERT_NE(at, std::string::npos) << text << " after " << from << ":\n" << lineOutput(call);
    from = at + text.size();
  }
  EXPECT_EQ(lineOutput(call).find("Keyboard timeout"), std::string::npos);

  EXPECT_EQ(waitForExit(maint, 30000), 0) << consoleOutput(maint);
  EXPECT_NE(consoleOutput(maint).find("Maintenance program complete!"), std::string::npos);
  // Well under the announced 180 seconds: maintenance went on when the call ended, not when its
  // wait ran out.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
  const MarketHeader h = decodeMarketHeader(record(kStocksFileName, kStockRecordLength, 1));
  // Exactly one market day was added, making it 17 March.
  EXPECT_EQ(h.lastMarketDay, kToday + 1);
  // The market is open again for the next caller.
  PtyRun next = startNode(3, "CAROL CLARK");
  ASSERT_TRUE(answer(next, "] To Continue...", ""));
  ASSERT_TRUE(answer(next, "] To Continue...", ""));
  EXPECT_TRUE(waitForLine(next, kCommandPrompt)) << lineOutput(next);
  stopPtyRun(next);
}

TEST_F(CallersAtOnce, SetupRefusesWhileACallIsOn) {
  PtyRun call = startNode(1, "ALICE ABLE");
  ASSERT_TRUE(answer(call, "] To Continue...", ""));
  ASSERT_TRUE(answer(call, "] To Continue...", ""));
  ASSERT_TRUE(waitForLine(call, kCommandPrompt));
  // Taken once the caller is at the command prompt, so that whatever logging on wrote is already
  // part of it and only setup could account for a difference.
  const auto before = dataFileContents(folder.path);
  { std::ofstream("QXSETUP.ini") << "\"NEW New Company\",12\r\n"; }
  PtyRunOptions o;
  o.program = builtProgram("QXSETUP");
  o.fakeTime = kFakeTime;
  PtyRun setup = startPtyRun(o);
  EXPECT_EQ(waitForExit(setup), 1);
  EXPECT_NE(consoleOutput(setup).find("The market is in use by another program: no data file was created or changed."),
            std::string::npos)
      << consoleOutput(setup);
  EXPECT_EQ(dataFileContents(folder.path), before);
  stopPtyRun(call);
}

// One trader on two lines, both at the quantity prompt for the same holding:
// the shares are sold once, and the later line is told it has none left to sell.
TEST(SameTraderOnTwoLines, SharesSoldOnOneLineAreNotSoldAgainOnTheOther) {
  ScratchFolder folder{"same-trader"};
  CurrentDirectoryGuard here{folder.path};
  MarketDescription d;
  d.startYear = 27;
  d.startDay = 1;
  d.lastMarketDay = kToday;
  BuiltCompany abc = builtCompany("ABC", "Abacus Holdings", 35.0f);
  // Matches the 200 shares of the only position below, so that selling them all leaves 0
  // outstanding.
  abc.sharesOutstanding = 200;
  d.companies = {abc};
  d.traders = {builtTrader("ALICE ABLE", kStartingCash, kToday - 1, 1)};
  // Trader record 2, company record 3.
  d.positions = {builtPosition(2, 3, 200, 30.0f)};
  buildMarket(folder.path, d);

  const std::string sell = "Enter [symbol] of stock to sell [<\xd9=None]? ";
  const std::string quantity = "How many shares do you wish to to sell [0]? ";
  std::vector<PtyRun> lines;
  lines.reserve(2);
  // Both lines are brought to the quantity prompt before either answers, so each has been offered
  // the sale while the 200 shares were still held.
  for (int n : {1, 2}) {
    lines.push_back(startNode(n, "ALICE ABLE"));
    PtyRun& r = lines.back();
    ASSERT_TRUE(answer(r, "] To Continue...", "")) << lineOutput(r);
    ASSERT_TRUE(answer(r, "] To Continue...", ""));
    ASSERT_TRUE(answer(r, kCommandPrompt, "s"));
    ASSERT_TRUE(answer(r, sell, "abc"));
    ASSERT_TRUE(waitForLine(r, quantity)) << lineOutput(r);
  }
  // The first line's sale is complete, with its second command prompt shown, before the second
  // line answers. This fixes which of the two sells, and the second has to notice a holding that
  // changed after its prompt was printed.
  for (PtyRun& r : lines) {
    typeOnLine(r, "200\r");
    ASSERT_TRUE(waitForLineTimes(r, kCommandPrompt, 2)) << lineOutput(r);
  }
  EXPECT_EQ(confirmations(lineOutput(lines[0])), 1);
  EXPECT_EQ(confirmations(lineOutput(lines[1])), 0);
  EXPECT_NE(lineOutput(lines[1]).find("You do not have that many to sell!"), std::string::npos);
  for (PtyRun& r : lines) stopPtyRun(r);

  const auto read = [&](const char* file, int length, int n) {
    return readBuiltRecord(folder.path, file, length, n).value_or(Bytes(length, 0));
  };
  // One credit only: 0.97 x 200 x 35 = 6790. A repeated sale would add it twice.
  EXPECT_FLOAT_EQ(decodeTraderRecord(read(kTradersFileName, kTraderRecordLength, 2)).cash,
                  kStartingCash + 0.97f * 200 * 35.0f);
  // The sold-out position is freed rather than kept with 0 shares.
  EXPECT_EQ(decodeSharePosition(read(kOwnersFileName, kOwnerRecordLength, 2)).trader, 0);
  EXPECT_FLOAT_EQ(decodeCompanyRecord(read(kStocksFileName, kStockRecordLength, 3)).sharesOutstanding, 0);
}

}  // namespace concurrent_calls_test
