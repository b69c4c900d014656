// Whole calls of the game door: buying, selling, selling short and covering,
// checked on the caller's line byte for byte and in the data files afterwards.

#include <gtest/gtest.h>

#include <string>

#include "market/market.h"
#include "market/records.h"
#include "tests/game/door_call.h"
#include "tests/game/market_fixture.h"

namespace stock_trading_test {

// The one trader of these markets is in record 2, the first after the header record. Companies are
// numbered from 3 in the order the test lists them.
constexpr int kTrader = 2;
constexpr int kToday = 73;  // 14 March 2027 in a market started in 27

const std::string kCommandPrompt = "Your Command, Sir [?=Help]? ";
const std::string kBuyPrompt = "Enter [symbol] of stock to buy [?=List]? ";
// \xd9 is a single byte on the line. The escape ends at the = sign because that is not a
// hexadecimal digit; a letter from A to F there would be read as part of it.
const std::string kSellPrompt = "Enter [symbol] of stock to sell [<\xd9=None]? ";
const std::string kShortPrompt = "Enter [symbol] of stock to sell short [<\xd9=None]? ";
const std::string kShortQuestion = "Do you wish to sell short [y/N]? ";

std::string quantityPrompt(const std::string& verb) {
  return "How many shares do you wish to to " + verb + " [0]? ";
}


// The quote block of a company whose 60-day high and low equal its price;
// `shares` is everything after "Shares Outstanding:".
std::string quote(const std::string& symbol, const std::string& name, const std::string& price,
                  const std::string& shares = " 0") {
  // The name must have at most 28 characters. A longer one would wrap the unsigned subtraction to
  // a huge count and the string constructor would throw.
  std::string paddedName = name + std::string(28 - name.size(), ' ');
  return "   " + symbol + "   " + paddedName + "\r\n" + "   60 Day Hi:" + price + "   60 Day Lo:" + price +
         "   Current:" + price + "\r\n" + "   Shares Outstanding:" + shares + "\r\n\r\n";
}

// The colour sequence of a colour number as an ANSI caller receives it.
std::string c(int colour) {
  // colour must be 0 to 8, as it indexes this table unchecked. Each sequence sets foreground and
  // background, and the leading 0 of colour 0 also switches off the bold that the others switch
  // on.
  const char* const sequences[] = {"0;37;40", "1;34;40", "1;32;40", "1;36;40", "1;31;40",
                                   "1;35;40", "1;33;40", "1;37;40", "1;30;47"};
  return std::string("\x1b[") + sequences[colour] + "m";
}

// One trader's call from market to files. A test fills in market, calls start, talks to the door
// through say, calls end and only then reads the records with the static functions below. Expected
// values can therefore be worked out from the market the test set up.
struct TradingCall {
  MarketFixture market;
  Caller caller;
  PtyRun run;

  // Each test begins with one trader who has 10000 in cash; the companies and positions are added
  // before start.
  TradingCall() { market.traders = {MarketFixture::trader("JOHN SMITH", 10000, kToday)}; }

  // Writes the market, logs on and waits at the first command prompt.
  void start() {
    // The files have to exist before the door is started. Anything changed in market after this
    // has no effect on the call.
    market.write();
    startAgain();
  }

  // Another call on the market as the last one left it.
  void startAgain() {
    // Nothing is written here, so the trades of the previous call are still in the files.
    run = startCall(caller);
    ASSERT_TRUE(answer(run, "] To Continue...", ""));
    // Dropping what has arrived keeps the next wait from being satisfied by the first of the two
    // identical prompts.
    takeLineOutput(run);
    ASSERT_TRUE(answer(run, "] To Continue...", ""));
    ASSERT_TRUE(waitForLine(run, commandPromptEnd())) << lineOutput(run);
    // From here on say returns only what follows the command prompt.
    takeLineOutput(run);
  }

  // With colours on, escape sequences split the prompt and its plain text never arrives in one
  // piece, so the wait is for its coloured end.
  std::string commandPromptEnd() const { return caller.ansi ? "Help" + c(0) + "]? " : kCommandPrompt; }

  // Types `text` and Enter, and returns what the caller receives up to `until`.
  std::string say(const std::string& text, const std::string& until) {
    typeOnLine(run, text + "\r");
    bool arrived = waitForLine(run, until);
    // Taken after the wait, so the result holds the echo of the typing, the answer and the prompt
    // waited for. Each call thus starts with nothing left over from the one before.
    std::string seen = takeLineOutput(run);
    // A missing prompt fails the test but does not stop it, and the message shows what came
    // instead. This also covers calls whose result is ignored.
    EXPECT_TRUE(arrived) << "waiting for \"" << until << "\", got:\n" << seen;
    return seen;
  }

  // Ends the call, so that the files can be read.
  void end() { stopPtyRun(run); }

  static SharePosition position(int record) {
    return decodeSharePosition(MarketFixture::recordOf(kOwnersFileName, kOwnerRecordLength, record));
  }
  static int highestPosition() {
    // Record 1 of the owners file is the count header; positions start at record 2.
    return decodeCountHeader(MarketFixture::recordOf(kOwnersFileName, kOwnerRecordLength, 1)).highestRecord;
  }
  static TraderRecord trader() {
    return decodeTraderRecord(MarketFixture::recordOf(kTradersFileName, kTraderRecordLength, kTrader));
  }
  static CompanyRecord company(int record) {
    return decodeCompanyRecord(MarketFixture::recordOf(kStocksFileName, kStockRecordLength, record));
  }
};

// Compares a whole position. All zeros describe a free record, while 0 shares with a trader and a
// company describe a covered short.
void expectPosition(const SharePosition& p, int trader, int company, int shares, int day, float average) {
  EXPECT_EQ(p.trader, trader);
  EXPECT_EQ(p.company, company);
  EXPECT_EQ(p.shares, shares);
  EXPECT_EQ(p.tradeDay, day);
  EXPECT_FLOAT_EQ(p.averagePrice, average);
}

// Cash of 10000 and the same amount of margin credit give a buying power of 20000, on which the
// limits in the first test rest.
const std::string kNewTraderSummary =
    "   You Have $10000.00 Cash And An Empty Portfolio.\r\n"
    "   Your Available Margin Credit Is $10000.00.\r\n\r\n";

TEST(StockTrading, BuyingWithinAndBeyondTheBuyingPower) {
  TradingCall call;
  // A price of 0 never occurs: opening the market refuses it as damaged.
  call.market.companies = {MarketFixture::company("ZER", "Zero Mining", 1000),
                           MarketFixture::company("AAA", "Alpha Industries", 50)};
  call.start();

  EXPECT_EQ(call.say("b", kBuyPrompt), typed("b") + kBuyPrompt);
  // Blanks around the symbol are ignored and small letters become capitals; below, a semicolon
  // after the symbol is ignored as well.
  EXPECT_EQ(call.say(" xyz ", kBuyPrompt), typed(" xyz ") + "Ticker Symbol [XYZ] Not Found!\r\n\r\n" + kBuyPrompt);
  // A company whose one lot is beyond the buying power offers nothing, and the symbol is asked again.
  EXPECT_EQ(call.say("zer", kBuyPrompt), typed("zer") + quote("ZER", "Zero Mining", " 1000") +
                                             kNewTraderSummary +
                                             alert("   You can not afford to buy any shares of ZER!") + kBuyPrompt);
  // 3 lots cost 15450, a fourth would cost 20600: more than twice the cash.
  EXPECT_EQ(call.say("aaa;", quantityPrompt("buy")),
            typed("aaa;") + quote("AAA", "Alpha Industries", " 50") + kNewTraderSummary +
                "   You can afford to purchase 300 shares.\r\n\r\n" + quantityPrompt("buy"));
  // 32100 is also beyond the buying power, so its message shows that the limit per trade is tested
  // before the money. -100 divides evenly by 100 and is still refused as no round lot.
  const std::pair<const char*, const char*> refusals[] = {
      {"150", "Only round lots of 100 are allowed!"},
      {"32100", "   You can not buy more than 32000 shares at a time!"},
      {"400", "You can not afford to buy that many!"},
      {"-100", "Only round lots of 100 are allowed!"},
  };
  for (const auto& [answer, message] : refusals) {
    EXPECT_EQ(call.say(answer, quantityPrompt("buy")), typed(answer) + alert(message) + quantityPrompt("buy"));
  }
  // 300 * 50 is 15000, and 3% of that is the commission of 450.
  EXPECT_EQ(call.say("300", kCommandPrompt), typed("300") +
                                                 "You bought 300 shares of AAA at $50 per\r\n"
                                                 "share and paid $450.00 in commission costs.\r\n"
                                                 "Total cost of this transaction: $15450.00\r\n\r\n" +
                                                 kCommandPrompt);
  call.end();

  TraderRecord t = TradingCall::trader();
  // The purchase costs more than the cash, and the margin credit carries the difference: 10000 -
  // 15450 = -5450.
  EXPECT_FLOAT_EQ(t.cash, -5450);
  // Only the commission lowers the net worth, because the shares are worth what was paid for them:
  // 10000 - 450.
  EXPECT_FLOAT_EQ(t.netWorth, 9550);
  EXPECT_FLOAT_EQ(TradingCall::company(4).sharesOutstanding, 300);
  EXPECT_FLOAT_EQ(TradingCall::company(3).sharesOutstanding, 0);
  // The first purchase in an empty owners file goes into record 2, with company 4, the second in
  // the list.
  expectPosition(TradingCall::position(2), kTrader, 4, 300, kToday, 50);
  EXPECT_EQ(TradingCall::highestPosition(), 2);
}

TEST(StockTrading, PurchasesSplitPastThirtyTwoThousandSharesAndReuseAFreeRecord) {
  TradingCall call;
  call.market.traders[0].cash = 100000;
  call.market.companies = {MarketFixture::company("AAA", "Alpha Industries", 1),
                           MarketFixture::company("BBB", "Beta Works", 1)};
  // Record 2 is full at 32000 shares, record 3 is free, and record 4 has room for exactly one more
  // lot.
  call.market.positions = {{kTrader, 3, 32000, 10, 0.5f}, {0, 0, 0, 0, 0}, {kTrader, 4, 31900, 11, 2}};
  call.start();

  call.say("b", kBuyPrompt);
  call.say("aaa", quantityPrompt("buy"));
  // Plenty of buying power: the limit per trade still comes first.
  EXPECT_EQ(call.say("32100", quantityPrompt("buy")),
            typed("32100") + alert("   You can not buy more than 32000 shares at a time!") + quantityPrompt("buy"));
  // One lot of AAA does not fit into the full record 2 and needs another one.
  call.say("100", kCommandPrompt);
  call.say("b", kBuyPrompt);
  call.say("bbb", quantityPrompt("buy"));
  call.say("100", kCommandPrompt);
  call.end();

  // 32000 + 100 would pass a record's limit: the free record 3 takes them, the file does not grow.
  expectPosition(TradingCall::position(2), kTrader, 3, 32000, 10, 0.5f);
  // The new part has its own day and its own average price of 1; record 2 keeps 0.5.
  expectPosition(TradingCall::position(3), kTrader, 3, 100, kToday, 1);
  // 31900 + 100 stays in its record, at the average price.
  expectPosition(TradingCall::position(4), kTrader, 4, 32000, 11, (100.0f + 31900.0f * 2) / 32000);
  EXPECT_EQ(TradingCall::highestPosition(), 4);
  // The count takes in the header: records 1 to 4, as before the two purchases.
  EXPECT_EQ(MarketFixture::recordsIn(kOwnersFileName, kOwnerRecordLength), 4);
}

TEST(StockTrading, SellingAllAndPartOfAPosition) {
  TradingCall call;
  call.market.companies = {MarketFixture::company("AAA", "Alpha Industries", 40),
                           MarketFixture::company("BBB", "Beta Works", 12.5f),
                           MarketFixture::company("CCC", "Gamma Foods", 20)};
  // Shares outstanding are set by hand to agree with the positions below, since a company starts
  // with 0 and each trade adds to or subtracts from that figure.
  call.market.companies[0].sharesOutstanding = 500;
  call.market.companies[1].sharesOutstanding = 200;
  call.market.positions = {{kTrader, 3, 500, 5, 30}, {kTrader, 4, 200, 6, 10}};
  call.start();

  const std::string heading = "   Your Stock Portfolio:\r\n";
  const std::string aaa = "        500 shares of AAA at $ 40.00 (bought at $ 30.00)\r\n";
  const std::string portfolio = heading + aaa + "        200 shares of BBB at $ 12.50 (bought at $ 10.00)\r\n\r\n";
  // The portfolio comes before the symbol prompt, with the current price first and the average
  // purchase price in brackets.
  EXPECT_EQ(call.say("s", kSellPrompt), typed("s") + portfolio + kSellPrompt);
  // A company not owned: the offer to sell it short; N returns to the command prompt.
  EXPECT_EQ(call.say("ccc", "]? "), typed("ccc") + alert("You do not own any shares of CCC.") +
                                         "Do you wish to sell CCC short [y/N]? ");
  EXPECT_EQ(call.say("n", kCommandPrompt), typed("n") + kCommandPrompt);

  call.say("s", kSellPrompt);
  EXPECT_EQ(call.say("bbb", quantityPrompt("sell")),
            typed("bbb") + "You own 200 shares of BBB stock.\r\n\r\n" + quantityPrompt("sell"));
  // 300 is a round lot, so this refusal comes from the 200 shares owned.
  EXPECT_EQ(call.say("300", quantityPrompt("sell")),
            typed("300") + alert("You do not have that many to sell!") + quantityPrompt("sell"));
  EXPECT_EQ(call.say("150", quantityPrompt("sell")),
            typed("150") + alert("Only round lots of 100 are allowed!") + quantityPrompt("sell"));
  // 200 * 12.5 is 2500; the 3% commission of 75 is taken off, which leaves a credit of 2425.
  EXPECT_EQ(call.say("200", kCommandPrompt), typed("200") +
                                                 "You sold 200 shares of BBB at $ 12.5 per\r\n"
                                                 "share and paid $ 75.00 in commission costs.\r\n"
                                                 "Total credit from this transaction: $ 2425.00\r\n\r\n" +
                                                 kCommandPrompt);

  // 0 shows the portfolio again; then part of the position is sold.
  call.say("s", kSellPrompt);
  call.say("aaa", quantityPrompt("sell"));
  // BBB is gone from the list at once, because its whole position was sold earlier in this call.
  EXPECT_EQ(call.say("0", kSellPrompt),
            typed("0") + heading + aaa + "\r\n" + kSellPrompt);
  call.say("aaa", quantityPrompt("sell"));
  // This sale brings 200 * 40 = 8000 less 240, so 7760 in cash.
  call.say("200", kCommandPrompt);
  // The record freed by selling BBB takes the next purchase.
  call.say("b", kBuyPrompt);
  call.say("ccc", quantityPrompt("buy"));
  call.say("100", kCommandPrompt);
  call.end();

  // Selling a part changes only the share count; the average price of 30 and day 5 stay.
  expectPosition(TradingCall::position(2), kTrader, 3, 300, 5, 30);
  // CCC is company 5 and now sits in record 3, so the file still ends there.
  expectPosition(TradingCall::position(3), kTrader, 5, 100, kToday, 20);
  EXPECT_EQ(TradingCall::highestPosition(), 3);
  TraderRecord t = TradingCall::trader();
  // The last amount is the purchase of 100 CCC: 2000 plus 60 commission.
  EXPECT_FLOAT_EQ(t.cash, 10000 + 2425 + 7760 - 2060);
  // Trades at the current price move value between cash and shares, so only the three commissions
  // count: 10000 - 375 = 9625.
  EXPECT_FLOAT_EQ(t.netWorth, 10000 - 75 - 240 - 60);
  EXPECT_FLOAT_EQ(TradingCall::company(3).sharesOutstanding, 300);
  EXPECT_FLOAT_EQ(TradingCall::company(4).sharesOutstanding, 0);
  EXPECT_FLOAT_EQ(TradingCall::company(5).sharesOutstanding, 100);
}

TEST(StockTrading, SellingAllOfAPositionFreesItsRecord) {
  TradingCall call;
  call.market.companies = {MarketFixture::company("AAA", "Alpha Industries", 40)};
  call.market.positions = {{kTrader, 3, 300, 5, 30}};
  call.start();
  call.say("s", kSellPrompt);
  call.say("aaa", quantityPrompt("sell"));
  call.say("300", kCommandPrompt);
  // With nothing left to sell, the sell command skips its symbol prompt and goes straight to the
  // question about selling short.
  EXPECT_EQ(call.say("s", kShortQuestion),
            typed("s") + "   Your Stock Portfolio:\r\n   Your portfolio is empty!\r\n\r\n" + kShortQuestion);
  call.end();
  // After a sale of everything, trader and company are cleared too, which makes the record free
  // for a later purchase. A covered short is treated differently, as the covering test shows.
  expectPosition(TradingCall::position(2), 0, 0, 0, 0, 0);
}

TEST(StockTrading, ATraderWithOnlyShortPositionsShortsAgainIntoTheSameRecord) {
  TradingCall call;
  call.market.companies = {MarketFixture::company("AAA", "Alpha Industries", 10)};
  call.market.companies[0].sharesOutstanding = -200;
  // A short is a position with a negative share count, here sold at an average of 12 while the
  // price is now 10.
  call.market.positions = {{kTrader, 3, -200, 5, 12}};
  call.start();

  // The short is listed with its minus sign and "sold", yet it does not count as owned stock, so
  // the short question follows.
  EXPECT_EQ(call.say("s", kShortQuestion), typed("s") +
                                               "   Your Stock Portfolio:\r\n"
                                               "       -200 shares of AAA at $ 10.00 (sold   at $ 12.00)\r\n"
                                               "\r\n   You do not own any stock!\r\n\r\n" +
                                               kShortQuestion);
  EXPECT_EQ(call.say("y", kShortPrompt), typed("y") + kShortPrompt);
  // Not found: no empty line of its own, the question's empty line follows at once.
  EXPECT_EQ(call.say("zzz", kShortQuestion),
            typed("zzz") + "Ticker Symbol [ZZZ] Not Found!\r\n\r\n" + kShortQuestion);
  call.say("y", kShortPrompt);
  // Short liabilities of 2060 leave a buying power of 9700 (not above the cash: no
  // margin credit); a third of it buys 3 lots at 1030.
  EXPECT_EQ(call.say("aaa", quantityPrompt("sell short")),
            typed("aaa") + "You are short -200 shares of AAA stock.\r\n\r\n" +
                quote("AAA", "Alpha Industries", " 10", "-200   Market Value: $ -2000.00") +
                "   You Have $10000.00 Cash And An Empty Portfolio.\r\n"
                "   You Have Short Liabilities Of $2060.00.\r\n"
                "   Your Available Margin Credit Is $0.00.\r\n\r\n"
                "   You can afford to sell short 300 shares.\r\n\r\n" +
                quantityPrompt("sell short"));
  // 400 shares would take 4 * 1030 = 4120, above a third of 9700, which is about 3233. 32100 is
  // beyond that as well, but the limit per trade is tested first.
  const std::pair<const char*, const char*> refusals[] = {
      {"32100", "   You can not short more than 32000 shares at a time!"},
      {"400", "   You can not afford to short that many!"},
      {"150", "   Only round lots of 100 are allowed!"},
      {"-100", "   Only round lots of 100 are allowed!"},
  };
  for (const auto& [answer, message] : refusals) {
    EXPECT_EQ(call.say(answer, quantityPrompt("sell short")),
              typed(answer) + alert(message) + quantityPrompt("sell short"));
  }
  // A short sale pays cash in: 100 * 10 = 1000 less 30 commission.
  EXPECT_EQ(call.say("100", kCommandPrompt), typed("100") +
                                                 "You sold 100 shares of AAA short at $ 10 per\r\n"
                                                 "share and paid $ 30.00 in commission costs.\r\n"
                                                 "Total credit from this transaction: $ 970.00\r\n\r\n" +
                                                 kCommandPrompt);
  call.end();

  // The new lot joins the existing record, weighted by shares: (100 * 10 + 200 * 12) / 300 is
  // about 11.33. The day of the first sale stays.
  expectPosition(TradingCall::position(2), kTrader, 3, -300, 5, (1000.0f + 200 * 12) / 300);
  EXPECT_EQ(TradingCall::highestPosition(), 2);
  TraderRecord t = TradingCall::trader();
  EXPECT_FLOAT_EQ(t.cash, 10970);
  // The 970 received is matched by 1000 more owed in shares, so the net worth falls by the
  // commission of 30.
  EXPECT_FLOAT_EQ(t.netWorth, 9970);
  EXPECT_FLOAT_EQ(TradingCall::company(3).sharesOutstanding, -300);
}

TEST(StockTrading, CoveringPartAndAllOfAShort) {
  TradingCall call;
  call.market.companies = {MarketFixture::company("AAA", "Alpha Industries", 10)};
  call.market.companies[0].sharesOutstanding = -300;
  // Record 2 was covered to 0 earlier and still belongs to the trader.
  call.market.positions = {{kTrader, 3, 0, 4, 9}, {kTrader, 3, -300, 5, 12}};
  call.start();

  call.say("b", kBuyPrompt);
  // The quote is followed by the size of the short instead of the number of shares the trader can
  // afford. The liability is 300 * 10 * 1.03 = 3090.
  EXPECT_EQ(call.say("aaa", quantityPrompt("buy")),
            typed("aaa") + quote("AAA", "Alpha Industries", " 10", "-300   Market Value: $ -3000.00") +
                "   You Have $10000.00 Cash And An Empty Portfolio.\r\n"
                "   You Have Short Liabilities Of $3090.00.\r\n"
                "   Your Available Margin Credit Is $0.00.\r\n\r\n"
                "   You are currently short 300 shares.\r\n\r\n" +
                quantityPrompt("buy"));
  // 0 goes back to the buy command's symbol prompt.
  EXPECT_EQ(call.say("0", kBuyPrompt), typed("0") + kBuyPrompt);
  call.say("aaa", quantityPrompt("buy"));
  // One purchase can not turn a short into a long: 400 is more than the 300 owed, so the short has
  // to be covered to 0 first.
  EXPECT_EQ(call.say("400", quantityPrompt("buy")),
            typed("400") + alert("   You must first satisfy your short position!") + quantityPrompt("buy"));
  EXPECT_EQ(call.say("150", quantityPrompt("buy")),
            typed("150") + alert("   Only round lots of 100 are allowed!") + quantityPrompt("buy"));
  EXPECT_EQ(call.say("-100", quantityPrompt("buy")),
            typed("-100") + alert("   Only round lots of 100 are allowed!") + quantityPrompt("buy"));
  // Covering is an ordinary purchase to the caller, with the same wording and commission: 1000 +
  // 30.
  EXPECT_EQ(call.say("100", kCommandPrompt), typed("100") +
                                                 "You bought 100 shares of AAA at $10 per\r\n"
                                                 "share and paid $30.00 in commission costs.\r\n"
                                                 "Total cost of this transaction: $1030.00\r\n\r\n" +
                                                 kCommandPrompt);
  call.end();
  // The cover went into the short record, not into the empty record before it.
  expectPosition(TradingCall::position(2), kTrader, 3, 0, 4, 9);
  // Covering a part moves the count from -300 towards 0 and leaves day and average price alone.
  expectPosition(TradingCall::position(3), kTrader, 3, -200, 5, 12);

  // A second call shows that the remaining short is read back from the files and can still be
  // covered.
  call.startAgain();
  call.say("b", kBuyPrompt);
  EXPECT_NE(call.say("aaa", quantityPrompt("buy")).find("   You are currently short 200 shares.\r\n"),
            std::string::npos);
  // Exactly the rest, for 200 * 10 * 1.03 = 2060.
  call.say("200", kCommandPrompt);
  call.end();
  // Covered to 0, the record keeps its trader and company.
  expectPosition(TradingCall::position(3), kTrader, 3, 0, 5, 12);
  TraderRecord t = TradingCall::trader();
  EXPECT_FLOAT_EQ(t.cash, 10000 - 1030 - 2060);
  // The two commissions of 30 and 60 are all that covering at the current price takes from the net
  // worth.
  EXPECT_FLOAT_EQ(t.netWorth, 10000 - 30 - 60);
  // Each cover adds its shares to the company's count: -300 + 100 + 200 = 0.
  EXPECT_FLOAT_EQ(TradingCall::company(3).sharesOutstanding, 0);
}

// The parts of each screen are searched for with their colour sequences in place, so both the text
// and the point where a colour changes are fixed.
TEST(StockTrading, TheColoursOfTheTradingScreens) {
  TradingCall call;
  call.caller.ansi = true;
  call.market.companies = {MarketFixture::company("AAA", "Alpha Industries", 50)};
  call.start();

  // The prompt ends in colour 0 again, and waiting for this exact end works for both the first
  // quantity prompt and the repeated one.
  const std::string quantityEnd = "[" + c(6) + "0" + c(0) + "]? ";
  EXPECT_NE(call.say("b", "List" + c(0) + "]? ").find(c(0) + "Enter [" + c(6) + "symbol" + c(0) + "] of stock to buy [" + c(6) +
                                      "?" + c(0) + "=" + c(6) + "List" + c(0) + "]? "),
            std::string::npos);
  std::string quoted = call.say("aaa", quantityEnd);
  // Symbol and name lie in different colours, and the padding of the name belongs to the coloured
  // part: 28 characters after one blank. The 60-day high is in colour 2 and the low in colour 4.
  EXPECT_NE(quoted.find(c(7) + "   AAA  " + c(8) + " Alpha Industries            \r\n" + c(0) + "   60 Day Hi:" +
                        c(2) + " 50" + c(0) + "   60 Day Lo:" + c(4) + " 50" + c(0) + "   Current:" + c(7) +
                        " 50\r\n" + c(0) + "   Shares Outstanding:" + c(1) + " 0\r\n" + c(0) + "\r\n"),
            std::string::npos)
      << quoted;
  EXPECT_NE(quoted.find(c(0) + "   You can afford to purchase" + c(4) + " 300" + c(0) + " shares.\r\n" + c(0) +
                        "\r\n" + c(0) + "How many shares do you wish to to buy [" + c(6) + "0" + c(0) + "]? "),
            std::string::npos)
      << quoted;
  // A refusal rings the bell before its colour sequence, then returns to colour 0 before the empty
  // line.
  EXPECT_NE(call.say("150", quantityEnd).find("\a" + c(5) + "Only round lots of 100 are allowed!\r\n" + c(0) + "\r\n"),
            std::string::npos);
  std::string bought = call.say("300", call.commandPromptEnd());
  // Here the line end comes before the return to colour 0 wherever a coloured value is the last
  // thing on its line, as after 15450.00.
  EXPECT_NE(bought.find(c(0) + "You bought" + c(4) + " 300" + c(0) + " shares of " + c(3) + "AAA" + c(0) + " at $" +
                        c(7) + "50" + c(0) + " per\r\n" + c(0) + "share and paid $" + c(5) + "450.00" + c(0) +
                        " in commission costs.\r\n" + c(0) + "Total cost of this transaction: $" + c(2) +
                        "15450.00\r\n" + c(0) + "\r\n"),
            std::string::npos)
      << bought;
  std::string sell = call.say("s", "None" + c(0) + "]? ");
  // The share count is padded to six places inside its colour, after five blanks in colour 0.
  EXPECT_NE(sell.find(c(0) + "     " + c(2) + "   300" + c(0) + " shares of " + c(3) + "AAA" + c(0) + " at $" + c(7) +
                      " 50.00" + c(0) + " (bought at $" + c(4) + " 50.00" + c(0) + ")\r\n"),
            std::string::npos)
      << sell;
  // The search begins after the word symbol, so only the rest of the prompt is compared here.
  EXPECT_NE(sell.find(c(0) + "] of stock to sell [" + c(6) + "<\xd9" + c(0) + "=" + c(6) + "None" + c(0) + "]? "),
            std::string::npos)
      << sell;
  call.end();
}

TEST(StockTrading, TheCompanyListPausesAfterTwentyOneLines) {
  TradingCall call;
  // 23 companies are one full page of 21 and two more. The symbols run CA0 to CA9, CB0 to CB9 and
  // CC0 to CC2, so each is unique and has three characters.
  for (int i = 0; i < 23; ++i) {
    std::string symbol = std::string("C") + static_cast<char>('A' + i / 10) + static_cast<char>('0' + i % 10);
    call.market.companies.push_back(MarketFixture::company(symbol, "Company " + symbol, 10));
  }
  call.start();
  auto line = [&](int i) {
    // Inside this lambda c is the company and hides the colour function of the same name.
    const CompanyRecord& c = call.market.companies[i];
    return "     " + c.symbol() + "    " + padText(c.displayName(), 28) + "\r\n";
  };
  std::string firstPage;
  for (int i = 0; i < 21; ++i) firstPage += line(i);
  const std::string more = "More?  [Y]es  [n]o  [ns]Nonstop? ";

  call.say("b", kBuyPrompt);
  // The pause comes with an empty line before its prompt, after exactly 21 companies.
  EXPECT_EQ(call.say("?", more), typed("?") + firstPage + "\r\n" + more);
  // Nonstop prints the last two companies without another pause and then asks for the symbol
  // again.
  EXPECT_EQ(call.say("ns", kBuyPrompt), typed("ns") + line(21) + line(22) + "\r\n" + kBuyPrompt);
  call.say("?", more);
  // Answering no drops the rest of the list and returns to the buy prompt, with no empty line in
  // between.
  EXPECT_EQ(call.say("n", kBuyPrompt), typed("n") + kBuyPrompt);
  call.end();
}

}  // namespace stock_trading_test
