// Programs losing their power, killed or failing in the middle of a change:
// the market opened again is exactly as before the change (or the whole
// maintenance run) or after it, and every program runs on it. The power cuts
// are built from the file calls of one run of the recorded program
// (tests/support/power_cut.h): every state a cut at any sync or folder call
// could leave.

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>

#include <gtest/gtest.h>

#include "market/market_journal.h"
#include "market/sealed_envelope.h"
#include "tests/game/door_call.h"
#include "tests/support/market_builder.h"
#include "tests/support/market_snapshot.h"
#include "tests/support/power_cut.h"
#include "tests/support/pty_harness.h"
#include "tests/support/scratch_dir.h"

namespace crash_recovery_test {

// Seeing this again after a script means the trade is over and the program waits for the next
// command.
const std::string kCommandPrompt = "Your Command, Sir [?=Help]? ";
const std::string kFakeTime = "2027-03-16 10:00:00 x10";  // the farewell's pause passes quickly
constexpr int kToday = 75;  // 16 March 2027 in a market started in 27
constexpr int kKilled = 128 + SIGKILL;

using Script = std::vector<std::pair<std::string, std::string>>;

// Companies take records from 3 up and traders from 2, so the one position is JOHN SMITH holding
// 200 ABC, and ABC's outstanding shares are set to the same 200. Whoever changes the positions has
// to change the outstanding shares with them.
MarketDescription tradingMarket() {
  MarketDescription d;
  d.startYear = 27;
  d.startDay = 1;
  d.lastMarketDay = kToday;
  d.sysopLogSwitch = 0;  // no log lines: the log-on itself changes no byte
  d.companies = {builtCompany("ABC", "Abacus Holdings", 35.0f), builtCompany("XYZ", "Xylo Works", 20.0f),
                 builtCompany("LOW", "Lowland Mills", 19.875f)};
  d.companies[0].sharesOutstanding = 200;
  d.traders = {builtTrader("JOHN SMITH", 10000, kToday, 1)};
  d.positions = {builtPosition(2, 3, 200, 30.0f, 70)};
  return d;
}

// One kind of trade: how to alter the base market so that it is possible, the prompts with the
// answers typed, and a piece of text the caller sees once it has gone through. The script must not
// be empty, as commandOf reads its first prompt.
struct Trade {
  const char* what;
  std::function<void(MarketDescription&)> market;
  Script script;  // from the command prompt back to it
  const char* confirmation;
};

// Prompts have to match the program's output to the letter, the doubled word in the quantity
// question included.
const std::string kBuy = "Enter [symbol] of stock to buy [?=List]? ";
const std::string kBuyQuantity = "How many shares do you wish to to buy [0]? ";

std::vector<Trade> trades() {
  auto asIs = [](MarketDescription&) {};
  // Replaces the ABC holding by 100 XYZ short and moves the outstanding shares along: 0 for ABC,
  // -100 for XYZ. With no long holding, the s command leads straight to the question about selling
  // short.
  auto shortOnly = [](MarketDescription& d) {
    d.positions = {builtPosition(2, 4, -100, 22.0f, 70)};
    d.companies[0].sharesOutstanding = 0;
    d.companies[1].sharesOutstanding = -100;
  };
  // 300 are held and 100 sold, so 200 remain and the menu that follows still offers a sale, as the
  // script expects.
  auto withOption = [](MarketDescription& d) { d.options = {builtOption(2, 3, 300, 5, 30, "CA", 2.0f)}; };
  return {
      {"buying into a new record", asIs, {{kBuy, "low"}, {kBuyQuantity, "100"}}, "You bought"},
      {"buying into a holding", asIs, {{kBuy, "abc"}, {kBuyQuantity, "100"}}, "You bought"},
      {"selling",
       asIs,
       {{"Enter [symbol] of stock to sell [<\xd9=None]? ", "abc"}, {"How many shares do you wish to to sell [0]? ", "100"}},
       "You sold"},
      {"selling short",
       shortOnly,
       {{"Do you wish to sell short [y/N]? ", "y"},
        {"Enter [symbol] of stock to sell short [<\xd9=None]? ", "low"},
        {"How many shares do you wish to to sell short [0]? ", "100"}},
       "short at"},
      {"covering", shortOnly, {{kBuy, "xyz"}, {kBuyQuantity, "100"}}, "You bought"},
      {"buying options",
       asIs,
       {{"Do You Wish To [B]uy Or [D]isplay? ", "b"},
        {"] of stock to option [?=List]? ", "abc"},
        {"Buy [C]alls Or [P]uts? ", "c"},
        {"Option To Buy At [1]", "1"},
        {"Option Expires In [1]", "1"},
        {"How many options do you wish to to buy [0]? ", "100"},
        {"Do You Wish To [B]uy [S]ell [D]isplay? ", ""}},
       "You bought"},
      {"selling options",
       withOption,
       {{"Do You Wish To [B]uy [S]ell [D]isplay? ", "s"},
        {"How many do you wish to to sell [0]? ", "100"},
        {"Do You Wish To [B]uy [S]ell [D]isplay? ", ""}},
       "You sold"},
  };
}

// The command key follows from the first prompt: the stock purchase is recognised by its whole
// text, the option menus by [B]uy, and anything else counts as a sale. A new trade whose first
// prompt fits neither test is sent as s.
char commandOf(const Trade& t) {
  const std::string first = t.script.front().first;
  if (first == kBuy) return 'b';
  if (first.find("option") != std::string::npos || first.find("[B]uy") != std::string::npos) return 'o';
  return 's';
}

// Works in a scratch folder made current, since the programs and the tests use the data files by
// bare name. The call log lives in a second folder so that it does not become part of the market's
// folder images.
struct Crash : ::testing::Test {
  ScratchFolder folder{"crash"};
  CurrentDirectoryGuard here{folder.path};
  std::vector<std::string> files() const { return dataFileContents(folder.path); }
  ScratchFolder logs{"crash-log"};
  std::string logPath() const { return logs.path + "/calls"; }
  // Passing a non-empty environment also makes call and maintenance start the recorded build of
  // the program.
  std::vector<std::pair<std::string, std::string>> recorded() const { return {{"QX_TEST_FILE_CALL_LOG", logPath()}}; }

  // The first state of `cuts` in which a sealed journal waits with some data written: a change cut short.
  static const PowerCutState* cutShort(const PowerCuts& cuts, const std::vector<std::string>& before) {
    for (const PowerCutState& s : cuts.states) {
      const auto j = s.image.find(kMarketJournalFileName);
      // Sealed: a body length there (any of its four bytes, since the low one alone may be 0).
      if (j == s.image.end() || j->second.size() < kEnvelopeHeaderLength) continue;
      const auto seal = j->second.begin() + static_cast<std::ptrdiff_t>(kEnvelopeSealOffset);
      if (std::all_of(seal, seal + 4, [](auto b) { return b == 0; })) continue;
      std::vector<std::string> data;
      // The names have to stand in the order dataFileContents uses, because the result is compared
      // with a snapshot from files(). A missing file counts as empty text.
      for (const char* name : {"QXSTOCKS.dat", "QXTRADER.dat", "QXOWNERS.dat", "QXOPTION.dat", "QXSMSG.dat",
                               "QXPMSG.dat", "QXNEWS.dat"}) {
        const auto f = s.image.find(name);
        data.push_back(f == s.image.end() ? "" : std::string(f->second.begin(), f->second.end()));
      }
      if (data != before) return &s;
    }
    // Callers assert on this, since without such a state the rollback would go untested.
    return nullptr;
  }
  static std::string firstOf(const std::vector<std::string>& bad) {
    return std::to_string(bad.size()) + " bad states, the first: " + (bad.empty() ? "" : bad.front());
  }

  // One call that logs on and makes `t`; true when it got back to the prompt after the confirmation.
  bool call(const Trade& t, std::vector<std::pair<std::string, std::string>> env, std::string* seen = nullptr,
            std::string* console = nullptr) {
    Caller c;
    c.fakeTime = kFakeTime;
    writeCallFiles(c);
    PtyRunOptions o;
    o.program = builtProgram(env.empty() ? "QXJORVO" : "QXJORVO-recorded");
    o.args = {"QXJORVO.CFG"};
    o.callerLine = true;
    o.fakeTime = kFakeTime;
    // Moved from here and not earlier, because env.empty() above picks the program.
    o.env = std::move(env);
    PtyRun run = startPtyRun(o);
    Script script = {{"] To Continue...", ""}, {"] To Continue...", ""}, {kCommandPrompt, std::string(1, commandOf(t))}};
    script.insert(script.end(), t.script.begin(), t.script.end());
    bool done = true;
    std::string all;
    for (const auto& [prompt, typed] : script) {
      if (!waitForLine(run, prompt, 10000)) {
        done = false;
        break;
      }
      // Taken off before the answer is typed, so that the second of the two equal To Continue
      // prompts is matched by new output and not by the old.
      all += takeLineOutput(run);
      typeOnLine(run, typed + "\r");
    }
    done = done && waitForLine(run, kCommandPrompt, 10000);
    if (seen) *seen = all + lineOutput(run);
    if (console) *console = consoleOutput(run);
    // After a failed script the line is left up and the program is expected to end by itself, as
    // it must on a full disk.
    if (done) hangUpLine(run);
    waitForExit(run);
    return done;
  }
};

// The recorded run supplies both the wanted end state and the file calls from which the possible
// cuts are rebuilt on top of the starting image. That image must therefore be read before the run.
TEST_F(Crash, APowerCutAtAnyMomentOfATradeLeavesTheMarketAsBeforeOrAfterIt) {
  for (const Trade& t : trades()) {
    SCOPED_TRACE(t.what);
    MarketDescription d = tradingMarket();
    t.market(d);
    buildMarket(folder.path, d);
    const auto before = files();
    const FolderImage start = readFolderImage(folder.path);
    ASSERT_TRUE(call(t, recorded()));
    const auto after = files();
    EXPECT_NE(after, before) << "the trade changed nothing";
    const PowerCuts cuts = powerCuts(readFileCallLog(logPath()), start);
    EXPECT_EQ(cuts.quiescent.size(), 2u) << "the market before and after the trade, and nothing between";
    // With few or no states, an empty list of bad ones would prove nothing.
    EXPECT_GE(cuts.states.size(), 10u);
    const std::vector<std::string> bad = badPowerCutStates(cuts);
    EXPECT_TRUE(bad.empty()) << firstOf(bad);
    // The next call rolls the interrupted trade back itself and makes it whole.
    const PowerCutState* interrupted = cutShort(cuts, before);
    ASSERT_NE(interrupted, nullptr);
    writeFolderImage(folder.path, interrupted->image);
    ASSERT_TRUE(journalExists());
    std::string seen, console;
    ASSERT_TRUE(call(t, {}, &seen, &console));
    // Equal byte for byte to the uninterrupted trade: the rollback restores the start, and the
    // same trade at the same fake time then gives the same files.
    EXPECT_TRUE(files() == after);
    EXPECT_NE(seen.find(t.confirmation), std::string::npos) << seen;
    EXPECT_NE(console.find("Unfinished change rolled back from QXMARKET.jnl"), std::string::npos) << console;
  }
}

// The dialogue is written out here because an unknown name is asked other questions than the ones
// call() answers.
TEST_F(Crash, APowerCutAtAnyMomentOfARegistrationLeavesTheMarketAsBeforeOrAfterIt) {
  MarketDescription d = tradingMarket();
  d.sysopLogSwitch = 1;  // the new trader's log line too
  buildMarket(folder.path, d);
  const auto before = files();
  const FolderImage start = readFolderImage(folder.path);
  Caller c;
  c.name = "NEW COMER";
  c.fakeTime = kFakeTime;
  writeCallFiles(c);
  PtyRunOptions o;
  o.program = builtProgram("QXJORVO-recorded");
  o.args = {"QXJORVO.CFG"};
  o.callerLine = true;
  o.fakeTime = kFakeTime;
  o.env = recorded();
  PtyRun run = startPtyRun(o);
  ASSERT_TRUE(waitForLine(run, "] To Continue...", 10000)) << lineOutput(run);
  typeOnLine(run, "\r");
  ASSERT_TRUE(waitForLine(run, "Do you wish to register as a stock trader [y/N]? ", 10000)) << lineOutput(run);
  typeOnLine(run, "y\r");
  ASSERT_TRUE(waitForLine(run, "Do you want instructions [y/N]? ", 10000)) << lineOutput(run);
  typeOnLine(run, "n\r");
  ASSERT_TRUE(waitForLine(run, kCommandPrompt, 10000)) << lineOutput(run);
  hangUpLine(run);
  waitForExit(run);
  ASSERT_NE(files(), before) << "no trader registered";
  const PowerCuts cuts = powerCuts(readFileCallLog(logPath()), start);
  // A lower bound, unlike the exact 2 of a trade: this session may pass through more than one
  // finished state.
  EXPECT_GE(cuts.quiescent.size(), 2u);
  const std::vector<std::string> bad = badPowerCutStates(cuts);
  EXPECT_TRUE(bad.empty()) << firstOf(bad);
}

// k picks the write that fails. With k = 4 one data write has already gone through, so unchanged
// files and an absent journal show that the program undid its own work before it ended.
TEST_F(Crash, AFullDiskInATradeChangesNothingAndTheCallerIsNotToldOfIt) {
  const Trade buy = trades().front();
  // The journal's body, its seal, the first data write and the second.
  for (int k : {1, 2, 3, 4}) {
    SCOPED_TRACE(k);
    buildMarket(folder.path, tradingMarket());
    const auto before = files();
    std::string seen;
    EXPECT_FALSE(call(buy, {{"QX_TEST_FAIL_WRITE", std::to_string(k)}}, &seen));
    EXPECT_EQ(seen.find("You bought"), std::string::npos) << seen;
    EXPECT_TRUE(files() == before);
    EXPECT_FALSE(journalExists());
    std::ifstream err("DOORPRGM.err");
    const std::string trapped((std::istreambuf_iterator<char>(err)), {});
    EXPECT_NE(trapped.find("61"), std::string::npos) << trapped;
    // Removed so that the next round reads its own error file.
    std::filesystem::remove("DOORPRGM.err");
  }
}

// Records 2 to 32767 are all taken: 32766 positions of 100 shares, and 32767 is the largest signed
// 16-bit number. The first trade buys LOW, which the caller does not hold, so it cannot add to an
// existing position and has to fail for want of a record.
TEST_F(Crash, APurchaseThatNeedsPositionRecord32768ChangesNoByte) {
  MarketDescription d = tradingMarket();
  d.traders.push_back(builtTrader("ANNE OTHER", 10000, kToday, 1));
  d.positions.clear();
  for (int p = 2; p <= 32767; ++p) d.positions.push_back(builtPosition(3, 3, 100, 30.0f, 70));
  d.companies[0].sharesOutstanding = 100.0f * 32766;
  buildMarket(folder.path, d);
  const auto before = files();
  std::string seen;
  EXPECT_FALSE(call(trades().front(), {}, &seen));
  EXPECT_EQ(seen.find("You bought"), std::string::npos) << seen;
  EXPECT_TRUE(files() == before);
}

struct MaintCrash : Crash {
  // A market of some size with days to catch up: prices, news, interest, margin calls.
  void SetUp() override {
    MarketDescription d;
    d.startYear = 27;
    d.startDay = 1;
    d.lastMarketDay = kToday - 4;
    for (int c = 0; c < 40; ++c) {
      const std::string symbol = {static_cast<char>('A' + c / 26), static_cast<char>('A' + c % 26), 'Q'};
      d.companies.push_back(builtCompany(symbol, "Company " + symbol, 10.0f + static_cast<float>(c)));
    }
    for (int t = 0; t < 120; ++t) {
      d.traders.push_back(builtTrader("TRADER " + std::to_string(t), t % 10 == 0 ? -3000.0f : 4000.0f, kToday - 1 - t % 40, 1));
    }
    // Spreads the holdings over traders and companies by remainders. For p = 5 that is trader
    // record 7, company record 8 and 300 shares, and the same 300 are added to that company's
    // outstanding shares to keep the two in step.
    for (int p = 0; p < 200; ++p) {
      d.positions.push_back(builtPosition(2 + p % 120, 3 + p % 40, 100 * (1 + p % 3), 12.0f, 60));
      d.companies[static_cast<std::size_t>(p % 40)].sharesOutstanding += static_cast<float>(100 * (1 + p % 3));
    }
    for (int o = 0; o < 60; ++o) d.options.push_back(builtOption(2 + o % 120, 3 + o % 40, 100, 3 + o % 4, 20, o % 2 ? "CA" : "PU", 1.5f));
    buildMarket(folder.path, d);
    // Kept so that tests can build the same market again for each round.
    market = d;
  }
  MarketDescription market;

  PtyRun maintenance(std::vector<std::pair<std::string, std::string>> env = {}) {
    PtyRunOptions o;
    o.program = builtProgram(env.empty() ? "QXMAINT" : "QXMAINT-recorded");
    o.fakeTime = "2027-03-16 23:30:00";
    o.env = std::move(env);
    return startPtyRun(o);
  }
  float lastMarketDay() {
    Market m = openMarket();
    return m.header.lastMarketDay;
  }
};

TEST_F(MaintCrash, APowerCutAtAnyMomentLeavesTheMarketAsBeforeOrAfterTheWholeRun) {
  const auto before = files();
  const FolderImage start = readFolderImage(folder.path);
  PtyRun r = maintenance(recorded());
  ASSERT_EQ(waitForExit(r), 0) << consoleOutput(r);
  const PowerCuts cuts = powerCuts(readFileCallLog(logPath()), start);
  EXPECT_EQ(cuts.quiescent.size(), 2u) << "one transaction for the whole run";
  const std::vector<std::string> bad = badPowerCutStates(cuts);
  EXPECT_TRUE(bad.empty()) << firstOf(bad);
  // Cut short once more, the next run rolls the journal back itself, says so, and does the whole run.
  const PowerCutState* interrupted = cutShort(cuts, before);
  ASSERT_NE(interrupted, nullptr);
  writeFolderImage(folder.path, interrupted->image);
  PtyRun again = maintenance();
  EXPECT_EQ(waitForExit(again), 0) << consoleOutput(again);
  EXPECT_NE(consoleOutput(again).find("Unfinished change rolled back from QXMARKET.jnl"), std::string::npos)
      << consoleOutput(again);
  EXPECT_FALSE(journalExists());
  // Rolling back alone would leave day 71; the completed run is what brings the header to 75.
  EXPECT_FLOAT_EQ(lastMarketDay(), kToday);
}

// The seed is fixed, but the moment of the kill still depends on the machine, so a trial may land
// before, inside or after the changes.
TEST_F(MaintCrash, KilledAtRandomInstantsTheMarketIsBeforeOrAfterTheWholeRun) {
  const auto before = files();
  std::mt19937 gen(20270316);
  std::uniform_int_distribution<int> delay(0, 60);
  for (int trial = 0; trial < 4; ++trial) {
    buildMarket(folder.path, market);
    PtyRun r = maintenance();
    drainFor(r, delay(gen));
    // The number of a process that has ended and been waited for can be given to another, so the
    // signal goes out only if this one has not been seen to exit.
    if (!r.exited) kill(r.pid, SIGKILL);
    waitForExit(r);
    // Opened before the files are compared, because what has to be whole is the market after
    // opening, when a journal left behind has been dealt with. The state before is then checked
    // byte for byte, the state after by the header's day.
    Market m = openMarket();
    EXPECT_TRUE(files() == before || m.header.lastMarketDay == kToday) << "trial " << trial;
    PtyRun next = maintenance();
    EXPECT_EQ(waitForExit(next), 0) << consoleOutput(next);
  }
}

// Fails an early write and two later ones of the single transaction. The market is rebuilt each
// time, so one round does not rest on the outcome of the last.
TEST_F(MaintCrash, AFullDiskInTheMiddleOfTheRunChangesNothing) {
  for (int k : {1, 4, 7}) {
    SCOPED_TRACE(k);
    buildMarket(folder.path, market);
    const auto before = files();
    PtyRun r = maintenance({{"QX_TEST_FAIL_WRITE", std::to_string(k)}});
    EXPECT_EQ(waitForExit(r), 1) << consoleOutput(r);
    EXPECT_NE(consoleOutput(r).find("QXMAINT stopped: "), std::string::npos);
    EXPECT_TRUE(files() == before);
    EXPECT_FALSE(journalExists());
  }
}

}  // namespace crash_recovery_test
