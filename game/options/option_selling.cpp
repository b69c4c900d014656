/*
 * Sells options a trader holds. sellOptions narrows the holdings with a HoldingFilter, adding
 * month, exercise price and kind one at a time, and lists what still matches after each step until
 * one holding is left. sellFromRecord then asks for the quantity and makes the sale. Because other
 * callers can trade while the questions are open, the holding and the quote are checked again
 * inside the market change before cash is paid. When nothing matches, the search starts over at
 * the symbol.
 */
#include "game/options/option_selling.h"

#include "door/colours.h"
#include "door/door_platform.h"
#include "door/number_text.h"
#include "door/terminal.h"
#include "game/dialogue/bad_command.h"
#include "game/dialogue/company_choice.h"
#include "game/dialogue/quantity_question.h"
#include "game/dialogue/trade_check.h"
#include "game/dialogue/trade_confirmation.h"
#include "game/options/exchange_prompts.h"
#include "game/options/option_trade_rules.h"
#include "game/rules/option_kind.h"
#include "game/rules/option_pricing.h"
#include "market/market_transaction.h"
#include "platform/clock.h"

namespace {

void printSelectionHeader(GameState& g, const CompanyRecord& company) {
  DoorSession& s = g.session;
  printPart(s, "Options Held On ");
  printPart(s, company.symbol(), kDoorMagenta);
  printPart(s, "  (Current Price $");
  printPart(s, formatFixed2(company.price, 0), kDoorMagenta);
  printLine(s, ")");
}

void printSelectedHolding(GameState& g, const OptionPosition& h, float premium) {
  DoorSession& s = g.session;
  printPart(s, "   ");
  printPart(s, formatWhole(h.quantity, 6), kDoorWhite);
  printPart(s, " " + monthName(h.expiryMonth) + " ", kDoorCyan);
  printPart(s, formatWhole(h.strike, 3), kDoorCyan);
  printPart(s, isCall(h) ? " Calls " : " Puts  ");
  printPart(s, "At $");
  printPart(s, formatFixed2(premium, 7), kDoorGreen);
  printPart(s, " (bought at $");
  printPart(s, formatFixed2(h.premiumPaid, 7), kDoorRed);
  printLine(s, ")");
}

// The caller's option records, in file order.
std::vector<int> holdingsOf(const GameState& g) {
  return traderOptionRecords(g.market, g.traderRecord);
}

// Lists the trader's holdings that pass `filter`, under the header; returns how many.
int listSelection(GameState& g, const HoldingFilter& filter) {
  ClockReading now = doorClock(g.session);
  int count = 0;
  CompanyRecord company;
  for (int r : holdingsOf(g)) {
    OptionPosition h = readOption(g.market, r);
    if (!inSelection(h, g.traderRecord, filter)) continue;
    if (count == 0) {
      // Read once, at the first match: the filter fixes the company, so the later holdings are on
      // the same stock.
      company = readCompany(g.market, h.company);
      printSelectionHeader(g, company);
    }
    printSelectedHolding(g, h, seriesPremium(company, h, now));
    ++count;
  }
  return count;
}

// The first record that passes `filter`, or 0.
int firstSelected(GameState& g, const HoldingFilter& filter) {
  for (int r : holdingsOf(g)) {
    // Uses the same test as listSelection, so with a count of 1 this is the very holding that was
    // just listed.
    if (inSelection(readOption(g.market, r), g.traderRecord, filter)) return r;
  }
  return 0;
}

// Whether two option records are the same trader's holding of one series.
bool sameSeries(const OptionPosition& a, const OptionPosition& b) {
  // Quantity and premium paid are left out on purpose of the comparison, since they may change
  // while the holding stays the same series.
  return a.trader == b.trader && a.company == b.company && a.expiryMonth == b.expiryMonth && a.strike == b.strike &&
         optionKindOf(a) == optionKindOf(b);
}

// The quantity to sell out of `held`; nothing to leave.
std::optional<int> askQuantityToSell(GameState& g, int held) {
  return askCheckedQuantity(g.session, "How many do you wish to to sell [",
                            [held](float answer) { return checkOptionSaleQuantity(answer, held); });
}

const TradeWords kSaleWords{"You sold", " options on ", " at $", "option and paid $",
                            "Total credit from this transaction: $", kSaleFactor, 1};

// The quantity step for holding record `record`; always ends at the exchange entry.
ExchangeExit sellFromRecord(GameState& g, int record) {
  DoorSession& s = g.session;
  OptionPosition holding = readOption(g.market, record);
  CompanyRecord company = readCompany(g.market, holding.company);
  // Fixed before the quantity question; checkQuote below refuses the sale if the stock has moved
  // since.
  float premium = seriesPremium(company, holding, doorClock(g.session));
  bool call = isCall(holding);
  printPart(s, "You own");
  printPart(s, numberText(holding.quantity), kDoorWhite);
  printPart(s, " " + monthName(holding.expiryMonth) + numberText(holding.strike));
  printPart(s, call ? " Call " : " Put ", call ? kDoorGreen : kDoorRed);
  printPart(s, "options on ");
  printPart(s, company.symbol(), kDoorYellow);
  printLine(s, ".");
  printLine(s, "");

  std::optional<int> sold = askQuantityToSell(g, holding.quantity);
  if (!sold) return ExchangeExit::exchangeEntry;
  int quantity = *sold;
  float v = static_cast<float>(quantity);
  bool stillHeld = true;
  TradeCheck check = TradeCheck::unchanged;
  changeMarket(g.market, [&](Market& m) {
    // The same trader on another line may have sold these options since they were counted.
    const OptionPosition now = readOption(m, record);
    // The record may have been emptied or reused for another series, so its identity is compared
    // as well as its quantity. With 500 counted and 300 to sell, a record now at 400 still passes
    // and one at 200 does not.
    stillHeld = sameSeries(now, holding) && now.quantity >= quantity;
    // Leaving here or at the quote check writes nothing. On this path check is still unchanged,
    // which is why stillHeld has to be tested first after the market change.
    if (!stillHeld) return;
    // The premium follows the stock's price and trend.
    check = checkQuote(m, holding.company, company);
    if (check != TradeCheck::unchanged) return;
    TraderRecord t = readTrader(m, g.traderRecord);
    t.cash += kSaleFactor * v * premium;
    // The options leave the holdings as the cash comes in, so net worth loses only the commission.
    t.netWorth -= kCommissionRate * v * premium;
    writeTrader(m, g.traderRecord, t);
    // Works from the record as just read and not from the earlier copy: 400 now held less 300 sold
    // leaves 100.
    writeOption(m, record, afterSale(now, quantity));
  });
  // Done before the outcome is looked at, so the session's trader is current after a refused sale
  // too.
  g.trader = readTrader(g.market, g.traderRecord);
  if (!stillHeld) {
    printErrorLine(g.session, "   You do not have that many to sell!");
    return ExchangeExit::exchangeEntry;
  }
  if (check != TradeCheck::unchanged) {
    readMarketAfresh(g);
    printTradeRefused(g.session, check, company.symbol());
    return ExchangeExit::exchangeEntry;
  }
  printTradeConfirmation(g.session, kSaleWords, company.symbol(), quantity, premium);
  return ExchangeExit::exchangeEntry;
}

std::string askMonthAnswer(GameState& g) {
  DoorSession& s = g.session;
  printPart(s, "Enter expiration month [");
  printPart(s, "Jan", kDoorYellow);
  printPart(s, "-");
  printPart(s, "Dec", kDoorYellow);
  s.outputText += "] of option to sell? ";
  readLine(s);
  printLine(s, "");
  // Trimmed and put in capitals because monthOfAnswer compares the first three characters exactly.
  trimInput(s);
  upperCaseInput(s);
  return s.inputLine;
}

std::string askStrikeAnswer(GameState& g) {
  DoorSession& s = g.session;
  printPart(s, "Enter excercise price [");
  printPart(s, "nn", kDoorYellow);
  s.outputText += "] of option to sell? ";
  readLine(s);
  printLine(s, "");
  return s.inputLine;
}

// Calls, puts, or nothing to leave.
std::optional<OptionKind> askKindToSell(GameState& g) {
  return askOptionKind(g.session, {{"Sell [", kDoorGrey},
                                   {"C", kDoorYellow},
                                   {"]all Or [", kDoorGrey},
                                   {"P", kDoorYellow},
                                   {"]ut option? ", kDoorGrey}});
}

void sayNoneOwned(GameState& g, const std::string& what, const std::string& symbol) {
  // The text in what runs straight into "options", so it must be empty or end in a space.
  printErrorLine(g.session, "   You do not own any " + what + "options on " + symbol + "!");
}

}  // namespace

ExchangeExit sellOptions(GameState& g, int portfolioCount, int portfolioCompany) {
  if (portfolioCount == 1) {
    // The company alone is enough to find the holding, since the portfolio listing counted just
    // one.
    HoldingFilter only;
    only.company = portfolioCompany;
    return sellFromRecord(g, firstSelected(g, only));
  }
  for (;;) {
    // This is the start of each new search; an empty symbol here leaves for the command prompt.
    std::string symbol = askTickerSymbol(g, "] of option to sell [", false);
    if (symbol.empty()) return ExchangeExit::commandPrompt;
    // Time passes while the caller types, so the market is read again before the symbol is looked
    // up.
    readMarketAfresh(g);
    // A new filter for each pass, so that a month or price from an abandoned search does not
    // narrow the next one.
    HoldingFilter filter;
    filter.company = findCompany(g.market, symbol);
    if (filter.company == 0) printSymbolNotFound(g, symbol, false);
    // An unknown symbol counts as 0 holdings and so gets the not owned line after its own message.
    int count = filter.company == 0 ? 0 : listSelection(g, filter);
    if (count == 0) {
      sayNoneOwned(g, "", symbol);
      continue;
    }
    printLine(g.session, "");
    // One match needs no more questions. The same test follows the month and the exercise price.
    if (count == 1) return sellFromRecord(g, firstSelected(g, filter));

    std::string monthAnswer = askMonthAnswer(g);
    if (monthAnswer.empty()) continue;
    std::optional<int> month = monthOfAnswer(monthAnswer);
    if (!month) {
      // No month by that name: nothing of it can be owned.
      sayNoneOwned(g, monthAnswer + " ", symbol);
      continue;
    }
    // Narrows the earlier selection: of three holdings on a stock, two may fall in this month, and
    // then the exercise price is asked.
    filter.expiryMonth = *month;
    count = listSelection(g, filter);
    if (count == 0) {
      sayNoneOwned(g, monthName(*month) + " ", symbol);
      continue;
    }
    if (count == 1) return sellFromRecord(g, firstSelected(g, filter));

    std::string strikeAnswer = askStrikeAnswer(g);
    double strike = numericValue(strikeAnswer);
    // An empty answer or one worth 0 goes back to the symbol question, as an empty month does.
    if (strikeAnswer.empty() || strike == 0) continue;
    filter.strike = strike;
    std::string seriesWords = monthName(*month) + " " + strikeAnswer + " ";
    count = listSelection(g, filter);
    if (count == 0) {
      sayNoneOwned(g, seriesWords, symbol);
      continue;
    }
    if (count == 1) return sellFromRecord(g, firstSelected(g, filter));

    std::optional<OptionKind> kind = askKindToSell(g);
    // Unlike the month and price questions, an empty answer here ends selling altogether.
    if (!kind) return ExchangeExit::commandPrompt;
    filter.kind = kind;
    if (listSelection(g, filter) == 0) {
      sayNoneOwned(g, seriesWords, symbol);
      continue;
    }
    // No test for a single match here: one series may be spread over several records, and then the
    // first in file order is sold from.
    return sellFromRecord(g, firstSelected(g, filter));
  }
}
