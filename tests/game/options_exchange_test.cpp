// The options exchange as a caller meets it: whole calls of the game door on
// prepared markets, on 16 March 2027 (APR, MAY and JUN offered; MAY is 60 days off).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/session/command_loop.h"
#include "market/market_files.h"
#include "market/records.h"
#include "tests/game/door_call.h"
#include "tests/support/market_builder.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr int kToday = 75;  // 16 March 2027 in a market started in 2027
const std::string kEnter = std::string("<") + static_cast<char>(217);

// One call, answered prompt by prompt on the caller's line.
struct ExchangeCall {
  PtyRun run;
  // The end of the command prompt: "Help" is in colour 6 for an ANSI caller.
  std::string commandPrompt;

  explicit ExchangeCall(bool ansi = false)
      : commandPrompt(ansi ? "Help\x1b[0;37;40m]? " : "Help]? ") {
    Caller c;
    c.fakeTime = "2027-03-16 10:00:00";
    c.ansi = ansi;
    run = startCall(c);
  }
  ~ExchangeCall() { stopPtyRun(run); }

  // Everything sent up to and including `prompt`; fails the test when it does not come.
  std::string until(const std::string& prompt) {
    bool seen = waitForLine(run, prompt);
    std::string text = takeLineOutput(run);
    EXPECT_TRUE(seen) << "no \"" << prompt << "\"; got:\n" << text;
    return text;
  }
  void say(const std::string& answer) { typeOnLine(run, answer + "\r"); }
  // Waits for `prompt`, answers, and returns what came before.
  std::string answer(const std::string& prompt, const std::string& text) {
    std::string before = until(prompt);
    say(text);
    return before;
  }
  // Through the log-on to the first command prompt.
  void logOn() {
    answer("To Continue...", "");
    answer("To Continue...", "");
    until(commandPrompt);
  }
  // Each answer gets its alert line and the prompt again; the prompt is already shown.
  void expectRefusals(const std::string& prompt, const std::vector<std::pair<std::string, std::string>>& refusals) {
    for (const auto& [typed, message] : refusals) {
      say(typed);
      std::string text = until(prompt);
      EXPECT_NE(text.find("\a" + message + "\r\n\r\n"), std::string::npos) << typed << ":\n" << text;
    }
  }
  // Ends the call by hanging up; everything is written by then.
  void hangUp() {
    hangUpLine(run);
    waitForExit(run);
  }
};

const char* const kTwoChoices = "Do You Wish To [B]uy Or [D]isplay? ";
const char* const kThreeChoices = "Do You Wish To [B]uy [S]ell [D]isplay? ";
const char* const kCallHeading =
    "   Call Options Owned\r\n"
    "   Sym   Exp   Call    Opts     Curr     $ Value     $Cost     Return\r\n"
    "   ---   ---   ----   ------   ------    -------    -------    ------\r\n";
const char* const kPutHeading =
    "   Put Options Owned\r\n"
    "   Sym   Exp   Put     Opts     Curr     $ Value     $Cost     Return\r\n"
    "   ---   ---   ----   ------   ------    -------    -------    ------\r\n";

// A market started on 1 January 2027: ABC at 35 (the prices of the worked
// table), LOW just below what can be optioned, XYZ at 50; two traders.
MarketDescription exchangeMarket() {
  MarketDescription d;
  d.startYear = 27;
  d.startDay = 1;
  d.companies = {builtCompany("ABC", "Abacus Holdings", 35.0f), builtCompany("LOW", "Lowland Mills", 19.875f),
                 builtCompany("XYZ", "Xylo Works", 50.0f)};
  d.traders = {builtTrader("JOHN SMITH", 10000, kToday, 1), builtTrader("ANNE OTHER", 10000, kToday, 1)};
  return d;
}

// The market folder, the current directory while the test runs.
struct MarketHere {
  ScratchFolder folder{"options"};
  CurrentDirectoryGuard here{folder.path};
  explicit MarketHere(const MarketDescription& d) { buildMarket(folder.path, d); }

  Bytes record(const char* file, int length, int n) const {
    auto b = readBuiltRecord(folder.path, file, length, n);
    EXPECT_TRUE(b.has_value()) << file << " has no record " << n;
    return b.value_or(Bytes(length, 0));
  }
  OptionPosition option(int n) const { return decodeOptionPosition(record(kOptionsFileName, kOptionRecordLength, n)); }
  TraderRecord trader(int n) const { return decodeTraderRecord(record(kTradersFileName, kTraderRecordLength, n)); }
  int optionHighest() const {
    return decodeCountHeader(record(kOptionsFileName, kOptionRecordLength, 1)).highestRecord;
  }
};

void expectHolding(const OptionPosition& h, int trader, int company, int quantity, int month, int strike,
                   const std::string& kind, float paid) {
  EXPECT_EQ(h.trader, trader);
  EXPECT_EQ(h.company, company);
  EXPECT_EQ(h.quantity, quantity);
  EXPECT_EQ(h.expiryMonth, month);
  EXPECT_EQ(h.strike, strike);
  EXPECT_EQ(h.kind, kind);
  EXPECT_FLOAT_EQ(h.premiumPaid, paid);
}

void expectFree(const OptionPosition& h) { expectHolding(h, 0, 0, 0, 0, 0, "  ", 0.0f); }

bool saysBadCommand(const std::string& text) {
  for (int choice = 1; choice <= 8; ++choice) {
    if (text.find("\a" + badCommandText(choice) + "\r\n\r\n") != std::string::npos) return true;
  }
  return false;
}

TEST(OptionsExchange, EmptyPortfolioDisplaysThePremiumTables) {
  MarketHere m(exchangeMarket());
  ExchangeCall call;
  call.logOn();
  call.say("O");
  std::string entry = call.answer(kTwoChoices, "S");
  EXPECT_NE(entry.find("\r\n   Your options portfolio is empty!\r\n\r\nDo You Wish To [B]uy Or [D]isplay? "),
            std::string::npos)
      << entry;
  EXPECT_TRUE(saysBadCommand(call.answer(kTwoChoices, "D")));  // no Sell without options

  call.answer("] of stock to display [?=List]? ", "low");
  std::string refused = call.answer("] of stock to display [?=List]? ", "QQQ");
  EXPECT_NE(refused.find("   LOW   Lowland Mills"), std::string::npos) << refused;
  EXPECT_NE(refused.find("\a   Only stocks over $20 can be optioned!\r\n\r\n"), std::string::npos) << refused;
  std::string notFound = call.answer("] of stock to display [?=List]? ", "ABC");
  EXPECT_NE(notFound.find("Ticker Symbol [QQQ] Not Found!\r\n\r\nEnter [symbol]"), std::string::npos) << notFound;

  std::string tables = call.answer("] of stock to display [?=List]? ", "");
  const std::string expected =
      "   Call   Expir   Price   Expir   Price   Expir   Price\r\n"
      "    30     APR    6.000    MAY    7.125    JUN    8.250    \r\n"
      "    40     APR     .375    MAY     .875    JUN    1.375    \r\n"
      "    50     APR     .250    MAY     .375    JUN     .500    \r\n"
      "\r\n"
      "   Put    Expir   Price   Expir   Price   Expir   Price\r\n"
      "    30     APR     .250    MAY     .625    JUN     .875    \r\n"
      "    40     APR    6.250    MAY    7.500    JUN    8.750    \r\n"
      "    50     APR   16.500    MAY   18.125    JUN   19.625    \r\n"
      "\r\n"
      "Enter [symbol] of stock to display [?=List]? ";
  EXPECT_NE(tables.find(expected), std::string::npos) << tables;

  // An empty symbol goes back to the exchange entry, an empty choice there to the command prompt.
  call.answer(kTwoChoices, "");
  call.until(call.commandPrompt);
  call.hangUp();
  EXPECT_EQ(m.optionHighest(), 2);
  expectFree(m.option(2));
}

TEST(OptionsExchange, BuyingCallsAndPutsChecksTheQuantityAndCharges) {
  MarketHere m(exchangeMarket());
  ExchangeCall call;
  call.logOn();
  call.say("O");
  call.answer(kTwoChoices, "B");
  call.answer("] of stock to option [?=List]? ", "");  // back to the command prompt itself
  call.until(call.commandPrompt);
  call.say("O");
  call.answer(kTwoChoices, "B");
  call.answer("] of stock to option [?=List]? ", "ABC");
  std::string summary = call.answer("Buy [C]alls Or [P]uts? ", "C");
  EXPECT_NE(summary.find("   You Have $10000.00 Cash And An Empty Portfolio.\r\n"), std::string::npos) << summary;
  std::string strikes = call.answer("Option To Buy At [1]$30  [2]$40  [3]$50 ? ", "4");
  EXPECT_NE(strikes.find("    30     APR    6.000    MAY    7.125    JUN    8.250    \r\n"), std::string::npos);
  EXPECT_TRUE(saysBadCommand(call.answer("Option To Buy At [1]$30  [2]$40  [3]$50 ? ", "1")));
  call.answer("Option Expires In [1]APR  [2]MAY  [3]JUN ? ", "9");
  // A bad expiry key shows the table again and asks for the exercise price first.
  std::string again = call.answer("Option To Buy At [1]$30  [2]$40  [3]$50 ? ", "1");
  EXPECT_TRUE(saysBadCommand(again)) << again;
  EXPECT_NE(again.find("   Call   Expir   Price   Expir   Price   Expir   Price\r\n"), std::string::npos) << again;
  call.answer("Option Expires In [1]APR  [2]MAY  [3]JUN ? ", "2");
  std::string afford = call.until("How many options do you wish to to buy [0]? ");
  EXPECT_NE(afford.find("   You can afford to purchase 1300 options.\r\n\r\nHow many"), std::string::npos) << afford;

  const std::vector<std::pair<std::string, std::string>> refusals = {
      {"-100", "   Only round lots of 100 are allowed!"},
      {"150", "   Only round lots of 100 are allowed!"},
      {"32100", "   You can not buy more than 32000 options at a time!"},
      {"1400", "   You can not afford to buy that many!"},
  };
  call.expectRefusals("How many options do you wish to to buy [0]? ", refusals);
  call.say("200");
  std::string bought = call.until(kThreeChoices);
  const std::string confirmation =
      "You bought 200 options on ABC at $7.125 per\r\n"
      "each and paid $42.75 in commission costs.\r\n"
      "Total cost of this transaction: $1467.75\r\n"
      "\r\n"
      "\r\n";
  EXPECT_NE(bought.find(confirmation + kCallHeading +
                        "   ABC   MAY    30      200     7.125      1382       1467      -5.82\r\n"
                        "\r\n" + kThreeChoices),
            std::string::npos)
      << bought;

  call.say("B");
  call.answer("] of stock to option [?=List]? ", "ABC");
  call.answer("Buy [C]alls Or [P]uts? ", "P");
  call.answer("Option To Sell At [1]$30  [2]$40  [3]$50 ? ", "2");
  call.answer("Option Expires In [1]APR  [2]MAY  [3]JUN ? ", "2");
  afford = call.answer("How many options do you wish to to buy [0]? ", "100");
  EXPECT_NE(afford.find("   You can afford to purchase 1100 options.\r\n"), std::string::npos) << afford;
  std::string both = call.until(kThreeChoices);
  EXPECT_NE(both.find(std::string("   ABC   MAY    30      200     7.125      1382       1467      -5.82\r\n"
                                  "\r\n") + kPutHeading +
                      "   ABC   MAY    40      100     7.500       727        772      -5.82\r\n\r\n"),
            std::string::npos)
      << both;
  call.say("");
  call.until(call.commandPrompt);
  call.hangUp();

  EXPECT_EQ(m.optionHighest(), 3);
  expectHolding(m.option(2), 2, 3, 200, 5, 30, "CA", 7.125f);
  expectHolding(m.option(3), 2, 3, 100, 5, 40, "PU", 7.5f);
  TraderRecord t = m.trader(2);
  EXPECT_FLOAT_EQ(t.cash, 10000.0f - 1467.75f - 772.5f);
  EXPECT_FLOAT_EQ(t.netWorth, 10000.0f - 42.75f - 22.5f);
}

TEST(OptionsExchange, NothingAffordableGoesBackToTheExchangeEntry) {
  MarketDescription d = exchangeMarket();
  d.traders[0].cash = 10;  // half the buying power is 10; 100 at .25 cost 25.75
  d.options = {builtOption(2, 5, 100, 4, 50, "PU", 1.5f)};
  MarketHere m(d);
  ExchangeCall call;
  call.logOn();
  call.say("O");
  // Puts alone: no empty line before their group.
  std::string puts = call.answer(kThreeChoices, "B");
  EXPECT_NE(puts.find(std::string("O\r\r\n\r\n") + kPutHeading +
                      "   XYZ   APR    50      100     1.500       145        154      -5.82\r\n\r\n"),
            std::string::npos)
      << puts;
  call.answer("] of stock to option [?=List]? ", "ABC");
  call.answer("Buy [C]alls Or [P]uts? ", "C");
  call.answer("Option To Buy At [1]$30  [2]$40  [3]$50 ? ", "3");
  call.answer("Option Expires In [1]APR  [2]MAY  [3]JUN ? ", "1");
  std::string text = call.answer(kThreeChoices, "");
  EXPECT_NE(text.find(std::string("\a   You can not afford to buy any options for ABC!\r\n\r\n") + kPutHeading),
            std::string::npos)
      << text;
  call.until(call.commandPrompt);
  call.hangUp();
  EXPECT_FLOAT_EQ(m.trader(2).cash, 10.0f);
  EXPECT_EQ(m.optionHighest(), 2);
}

TEST(OptionsExchange, BuyingMergesIntoTheSeriesAndGoesOnInAnotherRecordPast32000) {
  MarketDescription d = exchangeMarket();
  d.options = {builtOption(2, 3, 100, 5, 30, "CA", 2.0f),
               builtOption(2, 3, 31900, 5, 40, "CA", 0.5f),
               OptionPosition{},
               builtOption(3, 3, 100, 5, 40, "CA", 0.5f)};
  MarketHere m(d);
  ExchangeCall call;
  call.logOn();
  call.say("O");
  const std::vector<std::pair<std::string, std::string>> purchases = {{"1", "300"}, {"2", "200"}};
  for (const auto& [strikeKey, quantity] : purchases) {
    call.answer(kThreeChoices, "B");
    call.answer("] of stock to option [?=List]? ", "ABC");
    call.answer("Buy [C]alls Or [P]uts? ", "C");
    call.answer("Option To Buy At [1]$30  [2]$40  [3]$50 ? ", strikeKey);
    call.answer("Option Expires In [1]APR  [2]MAY  [3]JUN ? ", "2");
    call.answer("How many options do you wish to to buy [0]? ", quantity);
  }
  std::string portfolio = call.until(kThreeChoices);
  EXPECT_NE(portfolio.find(std::string(kCallHeading) +
                           "   ABC   MAY    30      400     7.125      2764       2407      14.82\r\n"
                           "   ABC   MAY    40    31900      .875     27075      16428      64.80\r\n"
                           "   ABC   MAY    40      200      .875       169        180      -5.82\r\n"
                           "\r\n"),
            std::string::npos)
      << portfolio;
  call.say("");
  call.until(call.commandPrompt);
  call.hangUp();

  // 100 at 2.00 and 300 at 7.125 average to 5.84375; the free record 4 takes the rest.
  EXPECT_EQ(m.optionHighest(), 5);
  expectHolding(m.option(2), 2, 3, 400, 5, 30, "CA", 5.84375f);
  expectHolding(m.option(3), 2, 3, 31900, 5, 40, "CA", 0.5f);
  expectHolding(m.option(4), 2, 3, 200, 5, 40, "CA", 0.875f);
  expectHolding(m.option(5), 3, 3, 100, 5, 40, "CA", 0.5f);
}

TEST(OptionsExchange, ASingleHoldingIsSoldWithoutNarrowingQuestions) {
  MarketDescription d = exchangeMarket();
  d.options = {builtOption(2, 3, 300, 5, 30, "CA", 2.0f)};
  MarketHere m(d);
  ExchangeCall call;
  call.logOn();
  call.say("O");
  call.answer(kThreeChoices, "S");
  std::string own = call.until("How many do you wish to to sell [0]? ");
  EXPECT_NE(own.find("You own 300 MAY 30 Call options on ABC.\r\n\r\nHow many"), std::string::npos) << own;
  const std::vector<std::pair<std::string, std::string>> refusals = {
      {"400", "   You do not have that many to sell!"},
      {"150", "   Only round lots of 100 are allowed!"},
      {"-100", "   Only round lots of 100 are allowed!"},
  };
  call.expectRefusals("How many do you wish to to sell [0]? ", refusals);
  call.say("300");
  std::string sold = call.until(kTwoChoices);
  EXPECT_NE(sold.find("You sold 300 options on ABC at $7.125 per\r\n"
                      "option and paid $64.12 in commission costs.\r\n"
                      "Total credit from this transaction: $2073.37\r\n"
                      "\r\n"
                      "   Your options portfolio is empty!\r\n"),
            std::string::npos)
      << sold;
  call.say("");
  call.until(call.commandPrompt);
  call.hangUp();

  expectFree(m.option(2));
  TraderRecord t = m.trader(2);
  EXPECT_FLOAT_EQ(t.cash, 12073.375f);
  EXPECT_FLOAT_EQ(t.netWorth, 9935.875f);
}

TEST(OptionsExchange, SeveralHoldingsAreNarrowedBySymbolMonthPriceAndKind) {
  MarketDescription d = exchangeMarket();
  d.options = {builtOption(2, 3, 100, 5, 30, "CA", 1.0f), builtOption(2, 3, 100, 5, 30, "PU", 1.0f),
               builtOption(2, 3, 200, 6, 40, "CA", 1.0f), builtOption(2, 3, 100, 5, 40, "CA", 1.0f),
               builtOption(2, 5, 100, 4, 50, "PU", 1.0f)};
  MarketHere m(d);
  const std::string symbolPrompt = "Enter [symbol] of option to sell [" + kEnter + "=None]? ";
  const std::string monthPrompt = "Enter expiration month [Jan-Dec] of option to sell? ";
  const std::string strikePrompt = "Enter excercise price [nn] of option to sell? ";
  ExchangeCall call;
  call.logOn();
  call.say("O");
  call.answer(kThreeChoices, "S");
  call.answer(symbolPrompt, "qqq");
  std::string text = call.answer(symbolPrompt, "LOW");
  EXPECT_NE(text.find("Ticker Symbol [QQQ] Not Found!\r\n\a   You do not own any options on QQQ!\r\n\r\n"),
            std::string::npos)
      << text;
  text = call.answer(symbolPrompt, "ABC");
  EXPECT_NE(text.find("\a   You do not own any options on LOW!\r\n\r\n"), std::string::npos) << text;

  // A month that has no name is owned by nobody, whatever was chosen before.
  text = call.answer(monthPrompt, "foo");
  EXPECT_NE(text.find("Options Held On ABC  (Current Price $35.00)\r\n"
                      "      100 MAY  30 Calls At $   7.12 (bought at $   1.00)\r\n"
                      "      100 MAY  30 Puts  At $    .62 (bought at $   1.00)\r\n"
                      "      200 JUN  40 Calls At $   1.37 (bought at $   1.00)\r\n"
                      "      100 MAY  40 Calls At $    .87 (bought at $   1.00)\r\n"
                      "\r\n"),
            std::string::npos)
      << text;
  text = call.answer(symbolPrompt, "ABC");
  EXPECT_NE(text.find("\a   You do not own any FOO options on ABC!\r\n\r\n"), std::string::npos) << text;
  call.answer(monthPrompt, "JUN");
  text = call.until("How many do you wish to to sell [0]? ");
  EXPECT_NE(text.find("Options Held On ABC  (Current Price $35.00)\r\n"
                      "      200 JUN  40 Calls At $   1.37 (bought at $   1.00)\r\n"
                      "You own 200 JUN 40 Call options on ABC.\r\n\r\n"),
            std::string::npos)
      << text;
  call.say("0");

  call.answer(kThreeChoices, "S");
  call.answer(symbolPrompt, "ABC");
  call.answer(monthPrompt, "may");
  call.answer(strikePrompt, "45");
  text = call.answer(symbolPrompt, "ABC");
  EXPECT_NE(text.find("\a   You do not own any MAY 45 options on ABC!\r\n\r\n"), std::string::npos) << text;
  call.answer(monthPrompt, "MAY");
  call.answer(strikePrompt, "40");
  text = call.answer("How many do you wish to to sell [0]? ", "0");
  EXPECT_NE(text.find("You own 100 MAY 40 Call options on ABC."), std::string::npos) << text;

  // An empty kind answer leaves for the command prompt.
  call.answer(kThreeChoices, "S");
  call.answer(symbolPrompt, "ABC");
  call.answer(monthPrompt, "MAY");
  call.answer(strikePrompt, "30");
  call.answer("Sell [C]all Or [P]ut option? ", "");
  call.until(call.commandPrompt);

  call.say("O");
  call.answer(kThreeChoices, "S");
  call.answer(symbolPrompt, "ABC");
  call.answer(monthPrompt, "MAY");
  call.answer(strikePrompt, "30");
  call.answer("Sell [C]all Or [P]ut option? ", "X");
  EXPECT_TRUE(saysBadCommand(call.answer("Sell [C]all Or [P]ut option? ", "P")));
  text = call.answer("How many do you wish to to sell [0]? ", "100");
  EXPECT_NE(text.find("Options Held On ABC  (Current Price $35.00)\r\n"
                      "      100 MAY  30 Puts  At $    .62 (bought at $   1.00)\r\n"
                      "You own 100 MAY 30 Put options on ABC.\r\n"),
            std::string::npos)
      << text;
  text = call.until(kThreeChoices);
  EXPECT_NE(text.find("You sold 100 options on ABC at $.625 per\r\n"
                      "option and paid $1.87 in commission costs.\r\n"
                      "Total credit from this transaction: $60.62\r\n"),
            std::string::npos)
      << text;

  call.say("");
  call.until(call.commandPrompt);
  call.hangUp();

  expectHolding(m.option(2), 2, 3, 100, 5, 30, "CA", 1.0f);
  expectFree(m.option(3));
  expectHolding(m.option(4), 2, 3, 200, 6, 40, "CA", 1.0f);
  EXPECT_FLOAT_EQ(m.trader(2).cash, 10060.625f);
}

// The colour of every piece, as an ANSI caller receives it.
TEST(OptionsExchange, PortfolioAndSelectionLinesInTheirColours) {
  MarketDescription d = exchangeMarket();
  d.options = {builtOption(2, 3, 200, 5, 30, "CA", 7.125f), builtOption(2, 3, 100, 5, 40, "PU", 7.5f)};
  MarketHere m(d);
  const std::string c0 = "\x1b[0;37;40m", c2 = "\x1b[1;32;40m", c3 = "\x1b[1;36;40m", c4 = "\x1b[1;31;40m",
                    c5 = "\x1b[1;35;40m", c6 = "\x1b[1;33;40m", c7 = "\x1b[1;37;40m";
  const std::string dashes = "   ---   ---   ----   ------   ------    -------    -------    ------\r\n";
  ExchangeCall call(true);
  call.logOn();
  call.say("O");
  std::string portfolio = call.answer("]isplay? ", "S");
  const std::string expected =
      c2 + "   Call Options Owned\r\n" +
      c5 + "   Sym   Exp   Call    Opts     Curr     $ Value     $Cost     Return\r\n" + c0 + dashes +
      c3 + "   ABC   " + c2 + "MAY   " + c2 + " 30" + c0 + "   " + c4 + "   200" + c0 + "   " + c7 + "  7.125" + c2 +
      "      1382" + c4 + "       1467   " + c7 + "   -5.82\r\n" + c0 + "\r\n" +
      c4 + "   Put Options Owned\r\n" +
      c5 + "   Sym   Exp   Put     Opts     Curr     $ Value     $Cost     Return\r\n" + c0 + dashes +
      c3 + "   ABC   " + c2 + "MAY   " + c2 + " 40" + c0 + "   " + c4 + "   100" + c0 + "   " + c7 + "  7.500" + c2 +
      "       727" + c4 + "        772   " + c7 + "   -5.82\r\n" + c0 + "\r\n" +
      c0 + "Do You Wish To [" + c6 + "B" + c0 + "]uy [" + c6 + "S" + c0 + "]ell [" + c6 + "D" + c0 + "]isplay? ";
  EXPECT_NE(portfolio.find(expected), std::string::npos) << portfolio;

  call.answer("None" + c0 + "]? ", "ABC");
  std::string selection = call.answer("] of option to sell? ", "");
  const std::string lines =
      c0 + "Options Held On " + c5 + "ABC" + c0 + "  (Current Price $" + c5 + "35.00" + c0 + ")\r\n" +
      c0 + "   " + c7 + "   200" + c3 + " MAY " + c3 + " 30" + c0 + " Calls " + c0 + "At $" + c2 + "   7.12" + c0 +
      " (bought at $" + c4 + "   7.12" + c0 + ")\r\n" +
      c0 + "   " + c7 + "   100" + c3 + " MAY " + c3 + " 40" + c0 + " Puts  " + c0 + "At $" + c2 + "   7.50" + c0 +
      " (bought at $" + c4 + "   7.50" + c0 + ")\r\n" + c0 + "\r\n" +
      c0 + "Enter expiration month [" + c6 + "Jan" + c0 + "-" + c6 + "Dec" + c0 + "] of option to sell? ";
  EXPECT_NE(selection.find(lines), std::string::npos) << selection;
  call.answer("None" + c0 + "]? ", "");
  call.until(call.commandPrompt);
  call.hangUp();
}

}  // namespace
