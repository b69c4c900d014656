// The options exchange as a caller meets it: whole calls of the game door on
// prepared markets, on 16 March 2027 (APR, MAY and JUN offered; MAY is 60 days off).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/dialogue/bad_command.h"
#include "market/market.h"
#include "market/records.h"
#include "tests/game/door_call.h"
#include "tests/support/market_builder.h"
#include "tests/support/scratch_dir.h"

namespace options_exchange_test {

// 31 days of January, 28 of February and 16 of March make 75.
constexpr int kToday = 75;  // 16 March 2027 in a market started in 2027
// The second character is one raw byte, 217, appended by a cast, so it must not be replaced by a
// character that UTF-8 stores in several bytes.
const std::string kEnter = std::string("<") + static_cast<char>(217);

// One call, answered prompt by prompt on the caller's line.
struct ExchangeCall {
  PtyRun run;
  // The end of the command prompt: "Help" is in colour 6 for an ANSI caller.
  std::string commandPrompt;

  // Starts the program at once, so the market folder has to exist and be the current directory by
  // then. The tests declare MarketHere first for this reason; locals are destroyed in reverse
  // order, so the call also stops before its folder goes away.
  explicit ExchangeCall(bool ansi = false)
      : commandPrompt(ansi ? "Help\x1b[0;37;40m]? " : "Help]? ") {
    Caller c;
    // The clock is fixed because the offered months and the premiums depend on the date. Another
    // day here would change the price tables and the figures expected throughout the tests.
    c.fakeTime = "2027-03-16 10:00:00";
    c.ansi = ansi;
    run = startCall(c);
  }
  // Stops the program even when a test ends early. It also runs after hangUp(), when the process
  // has already exited.
  ~ExchangeCall() { stopPtyRun(run); }

  // Everything sent up to and including `prompt`; fails the test when it does not come.
  std::string until(const std::string& prompt) {
    // `prompt` may be just the tail of the real prompt. Taking the output empties it for the next
    // wait, so successive calls return successive pieces of the conversation. The piece ends at
    // the prompt because the program then waits for input.
    bool seen = waitForLine(run, prompt);
    std::string text = takeLineOutput(run);
    // An ASSERT macro needs a function returning void, so a missing prompt is recorded here and
    // the test carries on with whatever text arrived.
    EXPECT_TRUE(seen) << "no \"" << prompt << "\"; got:\n" << text;
    return text;
  }
  // The carriage return stands for the Enter key, so an empty answer is Enter alone. Nothing is
  // waited for here; the prompt must already have been taken.
  void say(const std::string& answer) { typeOnLine(run, answer + "\r"); }
  // Waits for `prompt`, answers, and returns what came before.
  std::string answer(const std::string& prompt, const std::string& text) {
    // The returned text starts with the echo of the previous answer and ends with this prompt. The
    // echo of `text` itself arrives with the next wait, which is why the expectations in the tests
    // begin with typed() of the answer before.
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
    // `prompt` must be the complete prompt here, since it is part of an exact comparison and not
    // just something to wait for. The name `typed` hides the helper function of that name inside
    // the loop, so the echo is spelled out.
    for (const auto& [typed, message] : refusals) {
      say(typed);
      std::string text = until(prompt);
      EXPECT_EQ(text, typed + "\r\r\n\r\n\a" + message + "\r\n\r\n" + prompt) << typed;
    }
  }
  // Ends the call by hanging up; everything is written by then.
  void hangUp() {
    hangUpLine(run);
    waitForExit(run);
  }
};

// The prompt shows whether the trader holds options: without any there is no Sell. Waiting for one
// or the other therefore also checks the state of the portfolio.
const char* const kTwoChoices = "Do You Wish To [B]uy Or [D]isplay? ";
const char* const kThreeChoices = "Do You Wish To [B]uy [S]ell [D]isplay? ";
// Curr is today's premium, $ Value what the holding would bring after 3 percent commission, and
// $Cost what was paid with 3 percent added. A heading appears only when the trader has a holding
// of its kind.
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
  // Record numbers follow from the order of these lists: ABC is company 3, LOW 4 and XYZ 5, while
  // JOHN SMITH is trader 2 and ANNE OTHER trader 3. Adding an entry in front would shift the
  // numbers used in the tests.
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
  // The order of the members matters. The folder must exist before the guard can enter it, and on
  // destruction the guard goes first, so the folder is not removed while it is still the guarded
  // directory.
  ScratchFolder folder{"options"};
  CurrentDirectoryGuard here{folder.path};
  explicit MarketHere(const MarketDescription& d) { buildMarket(folder.path, d); }

  Bytes record(const char* file, int length, int n) const {
    // Records are read straight from the files. A missing one fails the test and yields zero bytes
    // of the full length, so the decoders still get a record of the size they expect.
    auto b = readBuiltRecord(folder.path, file, length, n);
    EXPECT_TRUE(b.has_value()) << file << " has no record " << n;
    return b.value_or(Bytes(length, 0));
  }
  // The number is the record's place in the file. Record 1 holds the counts, so the first entry of
  // MarketDescription::options is record 2.
  OptionPosition option(int n) const { return decodeOptionPosition(record(kOptionsFileName, kOptionRecordLength, n)); }
  TraderRecord trader(int n) const { return decodeTraderRecord(record(kTradersFileName, kTraderRecordLength, n)); }
  // An options file without holdings still reports 2, because it contains one free record after
  // the header.
  int optionHighest() const {
    return decodeCountHeader(record(kOptionsFileName, kOptionRecordLength, 1)).highestRecord;
  }
};

// Takes its values in the same order as builtOption, so an expected record can be compared with
// the one it was built from at a glance.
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

// A free record has zero in its numbers and two spaces as its kind, the state in which a complete
// sale leaves it.
void expectFree(const OptionPosition& h) { expectHolding(h, 0, 0, 0, 0, 0, "  ", 0.0f); }

// The bell and the empty line are part of the search, so the words alone inside some other text do
// not count.
bool saysBadCommand(const std::string& text) {
  for (int choice = 1; choice <= 8; ++choice) {
    if (text.find("\a" + badCommandText(choice) + "\r\n\r\n") != std::string::npos) return true;
  }
  return false;
}

// The bad-command answer is one of eight at random: a reply with it in the
// place of kBadCommand, for comparing whole replies.
const std::string kBadCommand = "\a<one of the bad-command answers>\r\n\r\n";
// Works on its own copy of the text. The search goes on one character further after a replacement,
// and the inserted marker is not itself one of the answers, so the loop ends. Text without a
// bad-command answer comes back unchanged and then fails the whole-reply comparison.
std::string withAnyBadCommand(std::string text) {
  for (int choice = 1; choice <= 8; ++choice) {
    const std::string answer = "\a" + badCommandText(choice) + "\r\n\r\n";
    for (std::size_t at = text.find(answer); at != std::string::npos; at = text.find(answer, at + 1)) {
      text.replace(at, answer.size(), kBadCommand);
    }
  }
  return text;
}

// The quote block of a company whose 60-day high and low equal its price.
std::string quote(const std::string& symbol, const std::string& name, const std::string& price) {
  // The name is padded to 28 columns: \"Abacus Holdings\" has 15 characters and gets 13 spaces. A
  // name longer than 28 must not be passed, since the subtraction is unsigned and would wrap to a
  // huge length.
  return "   " + symbol + "   " + name + std::string(28 - name.size(), ' ') + "\r\n" + "   60 Day Hi: " + price +
         "   60 Day Lo: " + price + "   Current: " + price + "\r\n" + "   Shares Outstanding: 0\r\n\r\n";
}
// The quote prints a whole price without decimals, 35, whereas the sale selection prints the same
// price as $35.00.
const std::string kAbcQuote = quote("ABC", "Abacus Holdings", "35");

// Prices for 30, 60 and 91 days to expiry with the stock at 35. The MAY column has the same 60-day
// premiums as the pricing test, for example 7.125 at a strike of 30. The spaces at the end of each
// row are part of the output.
const char* const kCallTable =
    "   Call   Expir   Price   Expir   Price   Expir   Price\r\n"
    "    30     APR    6.000    MAY    7.125    JUN    8.250    \r\n"
    "    40     APR     .375    MAY     .875    JUN    1.375    \r\n"
    "    50     APR     .250    MAY     .375    JUN     .500    \r\n"
    "\r\n";
// The puts for the same strikes and months. Here the price rises with the strike, from .625 at 30
// to 18.125 at 50 for MAY, while for calls it falls.
const char* const kPutTable =
    "   Put    Expir   Price   Expir   Price   Expir   Price\r\n"
    "    30     APR     .250    MAY     .625    JUN     .875    \r\n"
    "    40     APR    6.250    MAY    7.500    JUN    8.750    \r\n"
    "    50     APR   16.500    MAY   18.125    JUN   19.625    \r\n"
    "\r\n";
// The whole prompt, for exact comparisons. ExchangeCall::commandPrompt is just its end and is used
// for waiting.
const std::string kCommandPrompt = "Your Command, Sir [?=Help]? ";
const std::string kOptionPrompt = "Enter [symbol] of stock to option [?=List]? ";
const std::string kKindToBuy = "Buy [C]alls Or [P]uts? ";
// The answer is the key in brackets, not the price: 1 chooses the strike of 30.
const std::string kStrikeToBuy = "Option To Buy At [1]$30  [2]$40  [3]$50 ? ";
const std::string kExpiry = "Option Expires In [1]APR  [2]MAY  [3]JUN ? ";
const std::string kBuyQuantity = "How many options do you wish to to buy [0]? ";
const std::string kSellQuantity = "How many do you wish to to sell [0]? ";
const std::string kEmptyOptions = "   Your options portfolio is empty!\r\n\r\n";
// Cash and margin credit of 10000 each give a buying power of 20000, half of which limits a
// purchase.
const std::string kNewTraderSummary =
    "   You Have $10000.00 Cash And An Empty Portfolio.\r\n"
    "   Your Available Margin Credit Is $10000.00.\r\n\r\n";

TEST(OptionsExchange, EmptyPortfolioDisplaysThePremiumTables) {
  MarketHere m(exchangeMarket());
  ExchangeCall call;
  call.logOn();
  // logOn() has already taken the command prompt, so the answer is sent without waiting again.
  call.say("O");
  std::string entry = call.answer(kTwoChoices, "S");
  EXPECT_EQ(entry, typed("O") + "   Your options portfolio is empty!\r\n\r\nDo You Wish To [B]uy Or [D]isplay? ");
  std::string noSell = call.answer(kTwoChoices, "D");
  EXPECT_TRUE(saysBadCommand(noSell));  // no Sell without options
  EXPECT_EQ(withAnyBadCommand(noSell), typed("S") + kBadCommand + kTwoChoices);

  const std::string displayPrompt = "Enter [symbol] of stock to display [?=List]? ";
  // The symbol is typed in small letters on purpose: the next reply must find LOW all the same.
  EXPECT_EQ(call.answer("] of stock to display [?=List]? ", "low"), typed("D") + displayPrompt);
  std::string refused = call.answer("] of stock to display [?=List]? ", "QQQ");
  // LOW is found and quoted before it is refused, and the symbol is asked again. At 19.875 it is
  // an eighth below the price from which a stock can be optioned.
  EXPECT_EQ(refused, typed("low") + quote("LOW", "Lowland Mills", "19.875") +
                         alert("   Only stocks over $20 can be optioned!") + displayPrompt);
  std::string notFound = call.answer("] of stock to display [?=List]? ", "ABC");
  EXPECT_EQ(notFound,
            typed("QQQ") + "Ticker Symbol [QQQ] Not Found!\r\n\r\nEnter [symbol] of stock to display [?=List]? ");

  std::string tables = call.answer("] of stock to display [?=List]? ", "");
  // Displaying shows calls and puts together without asking for a kind, then asks for another
  // symbol.
  EXPECT_EQ(tables, typed("ABC") + kAbcQuote + kCallTable + kPutTable + displayPrompt);

  // An empty symbol goes back to the exchange entry, an empty choice there to the command prompt.
  EXPECT_EQ(call.answer(kTwoChoices, ""), typed("") + kEmptyOptions + kTwoChoices);
  EXPECT_EQ(call.until(call.commandPrompt), typed("") + kCommandPrompt);
  call.hangUp();
  // Looking at prices must write no holding: the file still has its one free record.
  EXPECT_EQ(m.optionHighest(), 2);
  expectFree(m.option(2));
}

TEST(OptionsExchange, BuyingCallsAndPutsChecksTheQuantityAndCharges) {
  MarketHere m(exchangeMarket());
  ExchangeCall call;
  call.logOn();
  call.say("O");
  EXPECT_EQ(call.answer(kTwoChoices, "B"), typed("O") + kEmptyOptions + kTwoChoices);
  EXPECT_EQ(call.answer("] of stock to option [?=List]? ", ""),
            typed("B") + kOptionPrompt);  // back to the command prompt itself
  // An empty symbol leaves the exchange altogether when buying, unlike in the display, where it
  // returns to the exchange entry.
  EXPECT_EQ(call.until(call.commandPrompt), typed("") + kCommandPrompt);
  call.say("O");
  call.answer(kTwoChoices, "B");
  call.answer("] of stock to option [?=List]? ", "ABC");
  std::string summary = call.answer("Buy [C]alls Or [P]uts? ", "C");
  EXPECT_EQ(summary, typed("ABC") + kAbcQuote + kNewTraderSummary + kKindToBuy);
  // 4 lies just past the three keys offered. The table is printed again before the question is
  // repeated.
  std::string strikes = call.answer("Option To Buy At [1]$30  [2]$40  [3]$50 ? ", "4");
  EXPECT_EQ(strikes, typed("C") + kCallTable + kStrikeToBuy);
  std::string badStrike = call.answer("Option To Buy At [1]$30  [2]$40  [3]$50 ? ", "1");
  EXPECT_TRUE(saysBadCommand(badStrike));
  EXPECT_EQ(withAnyBadCommand(badStrike), typed("4") + kBadCommand + kCallTable + kStrikeToBuy);
  EXPECT_EQ(call.answer("Option Expires In [1]APR  [2]MAY  [3]JUN ? ", "9"), typed("1") + kExpiry);
  // A bad expiry key shows the table again and asks for the exercise price first.
  std::string again = call.answer("Option To Buy At [1]$30  [2]$40  [3]$50 ? ", "1");
  EXPECT_TRUE(saysBadCommand(again)) << again;
  EXPECT_EQ(withAnyBadCommand(again), typed("9") + kBadCommand + kCallTable + kStrikeToBuy);
  EXPECT_EQ(call.answer("Option Expires In [1]APR  [2]MAY  [3]JUN ? ", "2"), typed("1") + kExpiry);
  std::string afford = call.until("How many options do you wish to to buy [0]? ");
  // 1300 calls at 7.125 cost 9540.38 with commission, while 1400 would cost 10274.25, more than
  // the limit of 10000.
  EXPECT_EQ(afford, typed("2") + "   You can afford to purchase 1300 options.\r\n\r\n" + kBuyQuantity);

  const std::vector<std::pair<std::string, std::string>> refusals = {
      {"-100", "   Only round lots of 100 are allowed!"},
      {"150", "   Only round lots of 100 are allowed!"},
      {"32100", "   You can not buy more than 32000 options at a time!"},
      {"1400", "   You can not afford to buy that many!"},
  };
  // None of these answers ends the purchase; the chosen series is kept and the quantity is asked
  // again.
  call.expectRefusals("How many options do you wish to to buy [0]? ", refusals);
  call.say("200");
  // 200 x 7.125 is 1425, the commission of 3 percent is 42.75, and together they make 1467.75. The
  // portfolio drops the cents instead of rounding, so the value 1382.25 shows as 1382 and the cost
  // 1467.75 as 1467.
  std::string bought = call.until(kThreeChoices);
  const std::string confirmation =
      "You bought 200 options on ABC at $7.125 per\r\n"
      "each and paid $42.75 in commission costs.\r\n"
      "Total cost of this transaction: $1467.75\r\n"
      "\r\n"
      "\r\n";
  EXPECT_EQ(bought, typed("200") + confirmation + kCallHeading +
                        "   ABC   MAY    30      200     7.125      1382       1467      -5.82\r\n"
                        "\r\n" + kThreeChoices);

  call.say("B");
  call.answer("] of stock to option [?=List]? ", "ABC");
  // The summary already reflects the first purchase: 10000 - 1467.75 leaves 8532.25 in cash, and
  // the options count at their value after commission, 1382.25.
  EXPECT_EQ(call.answer("Buy [C]alls Or [P]uts? ", "P"),
            typed("ABC") + kAbcQuote +
                "   You Have $8532.25 Cash And Stock/Options Worth $1382.25.\r\n"
                "   Your Available Margin Credit Is $8532.25.\r\n\r\n" + kKindToBuy);
  // For puts the question says Sell, because a put is the right to sell at the strike. The keys
  // and strikes are the same as for calls.
  EXPECT_EQ(call.answer("Option To Sell At [1]$30  [2]$40  [3]$50 ? ", "2"),
            typed("P") + kPutTable + "Option To Sell At [1]$30  [2]$40  [3]$50 ? ");
  call.answer("Option Expires In [1]APR  [2]MAY  [3]JUN ? ", "2");
  afford = call.answer("How many options do you wish to to buy [0]? ", "100");
  // 1100 puts at 7.50 cost 8497.50 with commission and stay below 8532.25; 1200 would cost 9270.
  EXPECT_EQ(afford, typed("2") + "   You can afford to purchase 1100 options.\r\n\r\n" + kBuyQuantity);
  std::string both = call.until(kThreeChoices);
  EXPECT_EQ(both, typed("100") +
                      "You bought 100 options on ABC at $7.5 per\r\n"
                      "each and paid $22.50 in commission costs.\r\n"
                      "Total cost of this transaction: $772.50\r\n"
                      "\r\n"
                      "\r\n" + kCallHeading +
                      "   ABC   MAY    30      200     7.125      1382       1467      -5.82\r\n"
                      "\r\n" + kPutHeading +
                      "   ABC   MAY    40      100     7.500       727        772      -5.82\r\n\r\n" + kThreeChoices);
  call.say("");
  EXPECT_EQ(call.until(call.commandPrompt), typed("") + kCommandPrompt);
  call.hangUp();

  // The first purchase fills the free record 2, and the second, finding no free one, adds record
  // 3.
  EXPECT_EQ(m.optionHighest(), 3);
  expectHolding(m.option(2), 2, 3, 200, 5, 30, "CA", 7.125f);
  expectHolding(m.option(3), 2, 3, 100, 5, 40, "PU", 7.5f);
  TraderRecord t = m.trader(2);
  EXPECT_FLOAT_EQ(t.cash, 10000.0f - 1467.75f - 772.5f);
  // Net worth falls by the two commissions alone, to 9934.75, because the premiums paid are
  // exchanged for options of the same worth. Cash falls by the full totals, to 7759.75.
  EXPECT_FLOAT_EQ(t.netWorth, 10000.0f - 42.75f - 22.5f);
}

TEST(OptionsExchange, NothingAffordableGoesBackToTheExchangeEntry) {
  MarketDescription d = exchangeMarket();
  d.traders[0].cash = 10;  // half the buying power is 10; 100 at .25 cost 25.75
  // An XYZ put on the April strike of 50, so the trader has a portfolio although there is too
  // little cash to buy more.
  d.options = {builtOption(2, 5, 100, 4, 50, "PU", 1.5f)};
  MarketHere m(d);
  ExchangeCall call;
  call.logOn();
  call.say("O");
  // Puts alone: no empty line before their group.
  const std::string xyzPut = "   XYZ   APR    50      100     1.500       145        154      -5.82\r\n\r\n";
  std::string puts = call.answer(kThreeChoices, "B");
  EXPECT_EQ(puts, std::string("O\r\r\n\r\n") + kPutHeading + xyzPut + kThreeChoices);
  call.answer("] of stock to option [?=List]? ", "ABC");
  EXPECT_EQ(call.answer("Buy [C]alls Or [P]uts? ", "C"),
            typed("ABC") + kAbcQuote +
                "   You Have $10.00 Cash And Stock/Options Worth $145.50.\r\n"
                "   Your Available Margin Credit Is $10.00.\r\n\r\n" + kKindToBuy);
  call.answer("Option To Buy At [1]$30  [2]$40  [3]$50 ? ", "3");
  call.answer("Option Expires In [1]APR  [2]MAY  [3]JUN ? ", "1");
  std::string text = call.answer(kThreeChoices, "");
  // The quantity is not asked when not even 100 are affordable. The refusal leads straight to the
  // exchange entry, which prints the portfolio again.
  EXPECT_EQ(text, typed("1") + std::string("\a   You can not afford to buy any options for ABC!\r\n\r\n") +
                      kPutHeading + xyzPut + kThreeChoices);
  call.until(call.commandPrompt);
  call.hangUp();
  EXPECT_FLOAT_EQ(m.trader(2).cash, 10.0f);
  EXPECT_EQ(m.optionHighest(), 2);
}

TEST(OptionsExchange, BuyingMergesIntoTheSeriesAndGoesOnInAnotherRecordPast32000) {
  MarketDescription d = exchangeMarket();
  // These become records 2 to 5. Record 4 is free, and record 5 is the other trader's holding in
  // the series bought second, which must be neither merged into nor listed.
  d.options = {builtOption(2, 3, 100, 5, 30, "CA", 2.0f),
               builtOption(2, 3, 31900, 5, 40, "CA", 0.5f),
               OptionPosition{},
               builtOption(3, 3, 100, 5, 40, "CA", 0.5f)};
  MarketHere m(d);
  ExchangeCall call;
  call.logOn();
  call.say("O");
  // Strike key and quantity. The 300 fit into record 2, but 31900 + 200 is 32100 and passes 32000,
  // so the second purchase cannot merge into record 3.
  const std::vector<std::pair<std::string, std::string>> purchases = {{"1", "300"}, {"2", "200"}};
  for (const auto& [strikeKey, quantity] : purchases) {
    call.answer(kThreeChoices, "B");
    call.answer("] of stock to option [?=List]? ", "ABC");
    call.answer("Buy [C]alls Or [P]uts? ", "C");
    call.answer("Option To Buy At [1]$30  [2]$40  [3]$50 ? ", strikeKey);
    call.answer("Option Expires In [1]APR  [2]MAY  [3]JUN ? ", "2");
    call.answer("How many options do you wish to to buy [0]? ", quantity);
  }
  // All 200 go to the new holding; the old one is not first filled up to 32000. The two 40 lines
  // stay separate, with returns of 64.80 and -5.82 from their different premiums paid.
  std::string portfolio = call.until(kThreeChoices);
  EXPECT_EQ(portfolio, typed("200") +
                           "You bought 200 options on ABC at $.875 per\r\n"
                           "each and paid $5.25 in commission costs.\r\n"
                           "Total cost of this transaction: $180.25\r\n"
                           "\r\n"
                           "\r\n" + kCallHeading +
                           "   ABC   MAY    30      400     7.125      2764       2407      14.82\r\n"
                           "   ABC   MAY    40    31900      .875     27075      16428      64.80\r\n"
                           "   ABC   MAY    40      200      .875       169        180      -5.82\r\n"
                           "\r\n" + kThreeChoices);
  call.say("");
  call.until(call.commandPrompt);
  call.hangUp();

  // 100 at 2.00 and 300 at 7.125 average to 5.84375; the free record 4 takes the rest.
  EXPECT_EQ(m.optionHighest(), 5);
  expectHolding(m.option(2), 2, 3, 400, 5, 30, "CA", 5.84375f);
  // The nearly full holding keeps both its quantity and its premium of 0.50, since the average
  // changes only when a purchase is merged.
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
  EXPECT_EQ(call.answer(kThreeChoices, "S"),
            typed("O") + kCallHeading +
                "   ABC   MAY    30      300     7.125      2073        618     235.49\r\n\r\n" + kThreeChoices);
  std::string own = call.until("How many do you wish to to sell [0]? ");
  // With one holding there is nothing to narrow, so the quantity question follows at once, without
  // symbol, month, strike or kind.
  EXPECT_EQ(own, typed("S") + "You own 300 MAY 30 Call options on ABC.\r\n\r\n" + kSellQuantity);
  const std::vector<std::pair<std::string, std::string>> refusals = {
      {"400", "   You do not have that many to sell!"},
      {"150", "   Only round lots of 100 are allowed!"},
      {"-100", "   Only round lots of 100 are allowed!"},
  };
  call.expectRefusals("How many do you wish to to sell [0]? ", refusals);
  call.say("300");
  std::string sold = call.until(kTwoChoices);
  // 300 x 7.125 is 2137.50, less a commission of 64.125. The amounts are cut to cents, 64.12 and
  // 2073.37, and with the last holding gone the entry prompt has no Sell.
  EXPECT_EQ(sold, typed("300") +
                      "You sold 300 options on ABC at $7.125 per\r\n"
                      "option and paid $64.12 in commission costs.\r\n"
                      "Total credit from this transaction: $2073.37\r\n"
                      "\r\n"
                      "   Your options portfolio is empty!\r\n\r\n" + kTwoChoices);
  call.say("");
  EXPECT_EQ(call.until(call.commandPrompt), typed("") + kCommandPrompt);
  call.hangUp();

  expectFree(m.option(2));
  TraderRecord t = m.trader(2);
  // The record keeps the eighths that the message cuts off: cash gains 2073.375, and net worth
  // loses the commission of 64.125.
  EXPECT_FLOAT_EQ(t.cash, 12073.375f);
  EXPECT_FLOAT_EQ(t.netWorth, 9935.875f);
}

TEST(OptionsExchange, SeveralHoldingsAreNarrowedBySymbolMonthPriceAndKind) {
  MarketDescription d = exchangeMarket();
  // Records 2 to 6. ABC has one holding in JUN and three in MAY, two of which differ in kind
  // alone, so the path through the questions depends on the answers.
  d.options = {builtOption(2, 3, 100, 5, 30, "CA", 1.0f), builtOption(2, 3, 100, 5, 30, "PU", 1.0f),
               builtOption(2, 3, 200, 6, 40, "CA", 1.0f), builtOption(2, 3, 100, 5, 40, "CA", 1.0f),
               builtOption(2, 5, 100, 4, 50, "PU", 1.0f)};
  MarketHere m(d);
  const std::string symbolPrompt = "Enter [symbol] of option to sell [" + kEnter + "=None]? ";
  const std::string monthPrompt = "Enter expiration month [Jan-Dec] of option to sell? ";
  const std::string strikePrompt = "Enter excercise price [nn] of option to sell? ";
  const std::string kindPrompt = "Sell [C]all Or [P]ut option? ";
  // Premiums are cut to two decimals in the selection lines: 7.125 shows as 7.12 and .875 as .87.
  const std::string may30Call = "      100 MAY  30 Calls At $   7.12 (bought at $   1.00)\r\n";
  const std::string may30Put = "      100 MAY  30 Puts  At $    .62 (bought at $   1.00)\r\n";
  const std::string jun40Call = "      200 JUN  40 Calls At $   1.37 (bought at $   1.00)\r\n";
  const std::string may40Call = "      100 MAY  40 Calls At $    .87 (bought at $   1.00)\r\n";
  const std::string held = "Options Held On ABC  (Current Price $35.00)\r\n";
  // Within a group the holdings keep the order of their records, so JUN stands before the second
  // MAY line.
  const std::string calls = std::string(kCallHeading) +
                            "   ABC   MAY    30      100     7.125       691        103     570.99\r\n"
                            "   ABC   JUN    40      200     1.375       266        206      29.49\r\n"
                            "   ABC   MAY    40      100      .875        84        103     -17.59\r\n"
                            "\r\n";
  const std::string xyzPut = "   XYZ   APR    50      100     1.500       145        103      41.26\r\n\r\n";
  // The groups are printed by kind, calls before puts, although record 3 is a put between two
  // calls. An empty line follows each group.
  const std::string portfolio =
      calls + kPutHeading + "   ABC   MAY    30      100      .625        60        103     -41.14\r\n" + xyzPut;
  ExchangeCall call;
  call.logOn();
  call.say("O");
  EXPECT_EQ(call.answer(kThreeChoices, "S"), typed("O") + portfolio + kThreeChoices);
  EXPECT_EQ(call.answer(symbolPrompt, "qqq"), typed("S") + symbolPrompt);
  std::string text = call.answer(symbolPrompt, "LOW");
  // An unknown symbol gets two messages, not found and not owned, while LOW below is a known stock
  // and gets the second alone. Both show the symbol in capitals.
  EXPECT_EQ(text, typed("qqq") + "Ticker Symbol [QQQ] Not Found!\r\n\a   You do not own any options on QQQ!\r\n\r\n" +
                      symbolPrompt);
  text = call.answer(symbolPrompt, "ABC");
  EXPECT_EQ(text, typed("LOW") + "\a   You do not own any options on LOW!\r\n\r\n" + symbolPrompt);

  // A month that has no name is owned by nobody, whatever was chosen before.
  text = call.answer(monthPrompt, "foo");
  EXPECT_EQ(text, typed("ABC") +
                      "Options Held On ABC  (Current Price $35.00)\r\n"
                      "      100 MAY  30 Calls At $   7.12 (bought at $   1.00)\r\n"
                      "      100 MAY  30 Puts  At $    .62 (bought at $   1.00)\r\n"
                      "      200 JUN  40 Calls At $   1.37 (bought at $   1.00)\r\n"
                      "      100 MAY  40 Calls At $    .87 (bought at $   1.00)\r\n"
                      "\r\n" + monthPrompt);
  text = call.answer(symbolPrompt, "ABC");
  // A failed month goes back to the symbol question, so narrowing starts again from the beginning.
  EXPECT_EQ(text, typed("foo") + "\a   You do not own any FOO options on ABC!\r\n\r\n" + symbolPrompt);
  // JUN leaves a single holding, and the strike and kind questions are skipped.
  call.answer(monthPrompt, "JUN");
  text = call.until("How many do you wish to to sell [0]? ");
  EXPECT_EQ(text, typed("JUN") +
                      "Options Held On ABC  (Current Price $35.00)\r\n"
                      "      200 JUN  40 Calls At $   1.37 (bought at $   1.00)\r\n"
                      "You own 200 JUN 40 Call options on ABC.\r\n\r\n" + kSellQuantity);
  // A quantity of 0 sells nothing and returns to the exchange entry, where the unchanged portfolio
  // is printed.
  call.say("0");

  EXPECT_EQ(call.answer(kThreeChoices, "S"), typed("0") + portfolio + kThreeChoices);
  call.answer(symbolPrompt, "ABC");
  call.answer(monthPrompt, "may");
  // MAY still leaves three holdings, so the strike is asked. 45 matches none of them and sends the
  // caller back to the symbol.
  EXPECT_EQ(call.answer(strikePrompt, "45"), typed("may") + held + may30Call + may30Put + may40Call + strikePrompt);
  text = call.answer(symbolPrompt, "ABC");
  EXPECT_EQ(text, typed("45") + "\a   You do not own any MAY 45 options on ABC!\r\n\r\n" + symbolPrompt);
  call.answer(monthPrompt, "MAY");
  call.answer(strikePrompt, "40");
  text = call.answer("How many do you wish to to sell [0]? ", "0");
  // The strike of 40 leaves one MAY holding, so the kind is not asked.
  EXPECT_EQ(text, typed("40") + held + may40Call + "You own 100 MAY 40 Call options on ABC.\r\n\r\n" + kSellQuantity);

  // An empty kind answer leaves for the command prompt.
  call.answer(kThreeChoices, "S");
  call.answer(symbolPrompt, "ABC");
  call.answer(monthPrompt, "MAY");
  call.answer(strikePrompt, "30");
  EXPECT_EQ(call.answer("Sell [C]all Or [P]ut option? ", ""), typed("30") + held + may30Call + may30Put + kindPrompt);
  EXPECT_EQ(call.until(call.commandPrompt), typed("") + kCommandPrompt);

  call.say("O");
  call.answer(kThreeChoices, "S");
  call.answer(symbolPrompt, "ABC");
  call.answer(monthPrompt, "MAY");
  call.answer(strikePrompt, "30");
  call.answer("Sell [C]all Or [P]ut option? ", "X");
  std::string badKind = call.answer("Sell [C]all Or [P]ut option? ", "P");
  EXPECT_TRUE(saysBadCommand(badKind));
  // A bad key repeats the kind question alone. The symbol, month and strike chosen before are
  // kept, unlike after a month or strike that matches nothing.
  EXPECT_EQ(withAnyBadCommand(badKind), typed("X") + kBadCommand + kindPrompt);
  text = call.answer("How many do you wish to to sell [0]? ", "100");
  EXPECT_EQ(text, typed("P") +
                      "Options Held On ABC  (Current Price $35.00)\r\n"
                      "      100 MAY  30 Puts  At $    .62 (bought at $   1.00)\r\n"
                      "You own 100 MAY 30 Put options on ABC.\r\n\r\n" + kSellQuantity);
  text = call.until(kThreeChoices);
  // 100 x .625 is 62.50; the commission of 1.875 and the credit of 60.625 are cut to 1.87 and
  // 60.62. The put heading stays because the XYZ put is still held.
  EXPECT_EQ(text, typed("100") +
                      "You sold 100 options on ABC at $.625 per\r\n"
                      "option and paid $1.87 in commission costs.\r\n"
                      "Total credit from this transaction: $60.62\r\n"
                      "\r\n" + calls + kPutHeading + xyzPut + kThreeChoices);

  call.say("");
  EXPECT_EQ(call.until(call.commandPrompt), typed("") + kCommandPrompt);
  call.hangUp();

  expectHolding(m.option(2), 2, 3, 100, 5, 30, "CA", 1.0f);
  // The sold record is freed where it stands. The holdings behind it do not move up, so record 4
  // is still the JUN call.
  expectFree(m.option(3));
  expectHolding(m.option(4), 2, 3, 200, 6, 40, "CA", 1.0f);
  EXPECT_FLOAT_EQ(m.trader(2).cash, 10060.625f);
}

// The colour of every piece, as an ANSI caller receives it.
TEST(OptionsExchange, PortfolioAndSelectionLinesInTheirColours) {
  MarketDescription d = exchangeMarket();
  d.options = {builtOption(2, 3, 200, 5, 30, "CA", 7.125f), builtOption(2, 3, 100, 5, 40, "PU", 7.5f)};
  MarketHere m(d);
  // Standard ANSI colour sequences on a black background: plain grey for c0, then bright green,
  // cyan, red, magenta, yellow and white for c2 to c7. The digit is the colour number, and 1 is
  // not used here.
  const std::string c0 = "\x1b[0;37;40m", c2 = "\x1b[1;32;40m", c3 = "\x1b[1;36;40m", c4 = "\x1b[1;31;40m",
                    c5 = "\x1b[1;35;40m", c6 = "\x1b[1;33;40m", c7 = "\x1b[1;37;40m";
  const std::string dashes = "   ---   ---   ----   ------   ------    -------    -------    ------\r\n";
  ExchangeCall call(true);
  call.logOn();
  call.say("O");
  // Colour codes sit between the letters of the prompt, so kThreeChoices would not be found in
  // this output. The wait uses the piece after the last code.
  std::string portfolio = call.answer("]isplay? ", "S");
  // The echo comes in cyan, calls have a green title and puts a red one. In a row the value is
  // green and the cost red. A colour is sent again even if it is already set, and those repeated
  // codes are part of the comparison.
  const std::string expected =
      c3 + "O" + c3 + "\r\r\n" + c0 + "\r\n" + c2 + "   Call Options Owned\r\n" +
      c5 + "   Sym   Exp   Call    Opts     Curr     $ Value     $Cost     Return\r\n" + c0 + dashes +
      c3 + "   ABC   " + c2 + "MAY   " + c2 + " 30" + c0 + "   " + c4 + "   200" + c0 + "   " + c7 + "  7.125" + c2 +
      "      1382" + c4 + "       1467   " + c7 + "   -5.82\r\n" + c0 + "\r\n" +
      c4 + "   Put Options Owned\r\n" +
      c5 + "   Sym   Exp   Put     Opts     Curr     $ Value     $Cost     Return\r\n" + c0 + dashes +
      c3 + "   ABC   " + c2 + "MAY   " + c2 + " 40" + c0 + "   " + c4 + "   100" + c0 + "   " + c7 + "  7.500" + c2 +
      "       727" + c4 + "        772   " + c7 + "   -5.82\r\n" + c0 + "\r\n" +
      c0 + "Do You Wish To [" + c6 + "B" + c0 + "]uy [" + c6 + "S" + c0 + "]ell [" + c6 + "D" + c0 + "]isplay? ";
  EXPECT_EQ(portfolio, expected);

  const std::string symbolPrompt = c0 + "Enter [" + c6 + "symbol" + c0 + "] of option to sell [" + c6 + kEnter + c0 +
                                   "=" + c6 + "None" + c0 + "]? ";
  // The text waited for contains a colour code itself, because the prompt changes colour between
  // None and the bracket.
  EXPECT_EQ(call.answer("None" + c0 + "]? ", "ABC"), c3 + "S" + c3 + "\r\r\n" + c0 + "\r\n" + symbolPrompt);
  std::string selection = call.answer("] of option to sell? ", "");
  // Typed characters are echoed one at a time, each with its own colour code, so ABC appears as
  // three coloured letters.
  const std::string lines =
      c3 + "A" + c3 + "B" + c3 + "C" + c3 + "\r\r\n" + c0 + "\r\n" + c0 + "Options Held On " + c5 + "ABC" + c0 +
      "  (Current Price $" + c5 + "35.00" + c0 + ")\r\n" + c0 + "   " + c7 + "   200" + c3 + " MAY " + c3 + " 30" + c0 +
      " Calls " + c0 + "At $" + c2 + "   7.12" + c0 + " (bought at $" + c4 + "   7.12" + c0 + ")\r\n" + c0 + "   " +
      c7 + "   100" + c3 + " MAY " + c3 + " 40" + c0 + " Puts  " + c0 + "At $" + c2 + "   7.50" + c0 + " (bought at $" +
      c4 + "   7.50" + c0 + ")\r\n" + c0 + "\r\n" + c0 + "Enter expiration month [" + c6 + "Jan" + c0 + "-" + c6 +
      "Dec" + c0 + "] of option to sell? ";
  EXPECT_EQ(selection, lines);
  // An empty month answer returns to the symbol question without any message; an empty symbol
  // there then leaves for the command prompt.
  EXPECT_EQ(call.answer("None" + c0 + "]? ", ""), c3 + "\r\r\n" + c0 + "\r\n" + symbolPrompt);
  EXPECT_EQ(call.until(call.commandPrompt), c3 + "\r\r\n" + c0 + "\r\n" + c0 + "Your Command, Sir [" + c6 + "?" +
                                                c0 + "=" + c6 + "Help" + c0 + "]? ");
  call.hangUp();
}

TEST(OptionsExchange, AHoldingWithNothingPaidShowsAReturnOfZero) {
  MarketDescription d = exchangeMarket();
  // A premium paid of zero makes the cost zero, and the return is normally divided by the cost.
  d.options = {builtOption(2, 3, 300, 5, 30, "CA", 0.0f)};
  MarketHere m(d);
  ExchangeCall call;
  call.logOn();
  call.say("O");
  const std::string entry = call.until(kThreeChoices);
  // The return must be printed as 0.00 in its usual column, while the value of 2073 is still
  // worked out from today's premium.
  EXPECT_NE(entry.find(std::string(kCallHeading) + "   ABC   MAY    30      300     7.125      2073          0       0.00\r\n"),
            std::string::npos)
      << entry;
  // A huge round number in the return column would contain this run of zeros.
  EXPECT_EQ(entry.find("00000.00"), std::string::npos) << entry;
  call.say("");
  call.until(call.commandPrompt);
  call.hangUp();
}

}  // namespace options_exchange_test
