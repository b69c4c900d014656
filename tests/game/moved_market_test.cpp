// A caller in the middle of a trade while the market moves under it: the
// sysop's editor changes a price, or the same trader on another line spends
// the cash or covers the short. The trade writes nothing, says what moved and
// shows the market as it now is.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/company_edits.h"
#include "market/market.h"
#include "market/market_transaction.h"
#include "tests/game/door_call.h"
#include "tests/support/market_builder.h"
#include "tests/support/market_snapshot.h"
#include "tests/support/scratch_dir.h"

namespace moved_market_test {

const std::string kCommandPrompt = "Your Command, Sir [?=Help]? ";
const std::string kBuy = "Enter [symbol] of stock to buy [?=List]? ";
const std::string kBuyHowMany = "How many shares do you wish to to buy [0]? ";
const std::string kFakeTime = "2027-03-16 10:00:00";
constexpr int kToday = 75;  // 16 March 2027 in a market started in 27
constexpr int kElm = 3;
constexpr int kOak = 4;
constexpr int kJohn = 2;

using Steps = std::vector<std::pair<std::string, std::string>>;  // prompt, then what is typed

// What another program does to the market while the caller is at the last prompt.
using Change = std::function<void(Market&)>;

Change newPrice(int company, float price) {
  return [=](Market& m) { changePrice(m, company, price); };
}

struct MovedCase {
  const char* what;
  bool shortElm = false;          // John is short 200 ELM
  bool elmCalls = false;          // John holds 100 April 100 calls on ELM
  Steps steps;                    // up to the prompt where the market moves
  Change change;
  std::string typed;              // the answer given after the change
  std::vector<std::string> then;  // on the caller's line after it, in order
};

// Each text on the caller's line after the one before it.
bool waitForLineInOrder(PtyRun& run, const std::vector<std::string>& texts) {
  std::size_t from = 0;
  for (const std::string& text : texts) {
    for (int waited = 0; lineOutput(run).find(text, from) == std::string::npos; waited += 20) {
      if (waited >= kPatientWaitMs) return false;
      drainFor(run, 20);
    }
    from = lineOutput(run).find(text, from) + text.size();
  }
  return true;
}

struct MovedMarket : ::testing::Test {
  ScratchFolder folder{"moved"};
  CurrentDirectoryGuard here{folder.path};

  void build(const MovedCase& c) {
    MarketDescription d;
    d.startYear = 27;
    d.startDay = 1;
    d.lastMarketDay = kToday;
    BuiltCompany elm = builtCompany("ELM", "Elm Street Bank", 100.0f);
    BuiltCompany oak = builtCompany("OAK", "Oak Furniture", 30.0f);
    oak.sharesOutstanding = 200;
    d.companies = {elm, oak};
    d.traders = {builtTrader("JOHN SMITH", 30000, kToday - 1, 1)};
    d.positions = {builtPosition(kJohn, kOak, 200, 25.0f, kToday - 1)};
    if (c.shortElm) d.positions.push_back(builtPosition(kJohn, kElm, -200, 90.0f, kToday - 1));
    if (c.elmCalls) d.options = {builtOption(kJohn, kElm, 100, 4, 100, "CA", 5.0f)};
    buildMarket(folder.path, d);
  }

  // A call logged on and answering `steps`, waiting at the prompt of the last
  // step (whose answer is not typed), its line taken.
  PtyRun callAt(const Steps& steps) {
    Caller caller;
    caller.fakeTime = kFakeTime;
    PtyRun call = startCall(caller);
    EXPECT_TRUE(answer(call, "] To Continue...", ""));
    EXPECT_TRUE(answer(call, "] To Continue...", ""));
    for (std::size_t k = 0; k + 1 < steps.size(); ++k) EXPECT_TRUE(answer(call, steps[k].first, steps[k].second));
    EXPECT_TRUE(waitForLine(call, steps.back().first)) << lineOutput(call);
    takeLineOutput(call);
    return call;
  }

  // Another program's change, committed as the editor commits its own.
  void moveMarket(const Change& change) {
    Market files = openMarket();
    changeMarket(files, change);
    closeMarket(files);
  }
};

// Each case: at the prompt named last in `steps` the market moves; the caller's
// answer is refused with the alert, nothing is written, and the dialogue shows
// the market afresh.
TEST_F(MovedMarket, ATradeAtAPriceOrAccountThatMovedIsRefusedAndShownAgain) {
  const std::string sellHowMany = "How many shares do you wish to to sell [0]? ";
  const std::string shortHowMany = "How many shares do you wish to to sell short [0]? ";
  const std::vector<MovedCase> cases = {
      {"purchase at a new price", false, false,
       {{kCommandPrompt, "b"}, {kBuy, "elm"}, {kBuyHowMany, ""}}, newPrice(kElm, 120), "100",
       {"   The price of ELM has just changed!", "   Current: 120", "   You can afford to purchase 500 shares.",
        kBuyHowMany}},
      {"purchase beyond a buying power spent elsewhere", false, false,
       {{kCommandPrompt, "b"}, {kBuy, "elm"}, {kBuyHowMany, ""}},
       [](Market& m) {
         TraderRecord t = readTrader(m, kJohn);
         t.cash = 0;
         writeTrader(m, kJohn, t);
       },
       "200",
       {"   Your buying power has just changed!", "   Current: 100", "You can not afford to buy any shares of ELM!",
        kBuy}},
      {"sale at a new price", false, false,
       {{kCommandPrompt, "s"}, {"Enter [symbol] of stock to sell [<\xd9=None]? ", "oak"}, {sellHowMany, ""}},
       newPrice(kOak, 31), "100",
       {"   The price of OAK has just changed!", "   Your Stock Portfolio:", "200 shares of OAK at $ 31.00",
        "Enter [symbol] of stock to sell [<\xd9=None]? "}},
      {"short sale at a new price", false, false,
       {{kCommandPrompt, "s"},
        {"Enter [symbol] of stock to sell [<\xd9=None]? ", "elm"},
        {"Do you wish to sell ELM short [y/N]? ", "y"},
        {shortHowMany, ""}},
       newPrice(kElm, 90), "100",
       {"   The price of ELM has just changed!", "   Current: 90", "   You can afford to sell short", shortHowMany}},
      {"cover of a short covered on another line", true, false,
       {{kCommandPrompt, "b"}, {kBuy, "elm"}, {kBuyHowMany, ""}},
       [](Market& m) {
         SharePosition p = readPosition(m, 3);
         p.shares = -100;
         writePosition(m, 3, p);
       },
       "200",
       {"   Your position in ELM has just changed!", "   Current: 100", "   You are currently short 100 shares.",
        kBuyHowMany}},
      {"cover at a new price", true, false,
       {{kCommandPrompt, "b"}, {kBuy, "elm"}, {kBuyHowMany, ""}}, newPrice(kElm, 80), "100",
       {"   The price of ELM has just changed!", "   Current: 80", "   You are currently short 200 shares.",
        kBuyHowMany}},
      {"option purchase at a new price", false, false,
       {{kCommandPrompt, "o"},
        {"Do You Wish To [B]uy Or [D]isplay? ", "b"},
        {"] of stock to option [?=List]? ", "elm"},
        {"Buy [C]alls Or [P]uts? ", "c"},
        {"Option To Buy At [1]", "1"},
        {"Option Expires In [1]", "1"},
        {"How many options do you wish to to buy [0]? ", ""}},
       newPrice(kElm, 101), "100", {"   The price of ELM has just changed!", "Do You Wish To [B]uy Or [D]isplay? "}},
      {"option sale at a new price", false, true,
       {{kCommandPrompt, "o"}, {"Do You Wish To [B]uy [S]ell [D]isplay? ", "s"},
        {"How many do you wish to to sell [0]? ", ""}},
       newPrice(kElm, 101), "100",
       {"   The price of ELM has just changed!", "Do You Wish To [B]uy [S]ell [D]isplay? "}},
  };
  for (const MovedCase& c : cases) {
    SCOPED_TRACE(c.what);
    build(c);
    PtyRun call = callAt(c.steps);
    if (HasFailure()) return;
    moveMarket(c.change);
    const std::vector<std::string> moved = dataFileContents(folder.path);

    typeOnLine(call, c.typed + "\r");
    ASSERT_TRUE(waitForLineInOrder(call, c.then)) << lineOutput(call);
    EXPECT_EQ(lineOutput(call).find("Total c"), std::string::npos) << lineOutput(call);
    EXPECT_EQ(dataFileContents(folder.path), moved) << "the refused trade wrote";
    stopPtyRun(call);
  }
}

// A purchase re-asked after a price change goes through at the new price.
TEST_F(MovedMarket, APurchaseAskedAgainIsMadeAtTheNewPrice) {
  build({});
  PtyRun call = callAt({{kCommandPrompt, "b"}, {kBuy, "elm"}, {kBuyHowMany, ""}});
  moveMarket(newPrice(kElm, 120));
  typeOnLine(call, "100\r");
  ASSERT_TRUE(answer(call, kBuyHowMany, "100"));
  ASSERT_TRUE(waitForLineTimes(call, kCommandPrompt, 1)) << lineOutput(call);
  EXPECT_NE(lineOutput(call).find("You bought 100 shares of ELM at $120 per"), std::string::npos) << lineOutput(call);
  stopPtyRun(call);
  Market files = openMarket();
  EXPECT_FLOAT_EQ(readTrader(files, kJohn).cash, 30000 - 1.03f * 100 * 120);
  EXPECT_EQ(readPosition(files, 3).shares, 100);
  EXPECT_FLOAT_EQ(readPosition(files, 3).averagePrice, 120);
  closeMarket(files);
}

// A second symbol in the same buy command is quoted as the market is then.
TEST_F(MovedMarket, EachSymbolChosenIsQuotedAsTheMarketNowIs) {
  build({});
  PtyRun call = callAt({{kCommandPrompt, "b"}, {kBuy, "elm"}, {kBuyHowMany, "0"}, {kBuy, ""}});
  moveMarket(newPrice(kOak, 44));
  typeOnLine(call, "oak\r");
  ASSERT_TRUE(waitForLine(call, kBuyHowMany)) << lineOutput(call);
  EXPECT_NE(lineOutput(call).find("   Current: 44"), std::string::npos) << lineOutput(call);
  stopPtyRun(call);
}

}  // namespace moved_market_test
