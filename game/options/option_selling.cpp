#include "game/options/option_selling.h"

#include "door/number_text.h"
#include "door/door_platform.h"
#include "door/terminal.h"
#include "game/session/command_loop.h"
#include "game/options/exchange_prompts.h"
#include "game/rules/option_pricing.h"
#include "game/options/option_trade_rules.h"
#include "game/trading/stock_dialogue.h"
#include "market/market_transaction.h"
#include "platform/clock.h"

namespace {

void printSelectionHeader(GameState& g, const CompanyRecord& company) {
  DoorSession& s = g.session;
  printPart(s, "Options Held On ");
  printPart(s, company.symbol(), 5);
  printPart(s, "  (Current Price $");
  printPart(s, formatFixed2(company.price, 0), 5);
  printLine(s, ")");
}

void printSelectedHolding(GameState& g, const OptionPosition& h, float premium) {
  DoorSession& s = g.session;
  printPart(s, "   ");
  printPart(s, formatWhole(h.quantity, 6), 7);
  printPart(s, " " + monthName(h.expiryMonth) + " ", 3);
  printPart(s, formatWhole(h.strike, 3), 3);
  printPart(s, h.kind == "CA" ? " Calls " : " Puts  ");
  printPart(s, "At $");
  printPart(s, formatFixed2(premium, 7), 2);
  printPart(s, " (bought at $");
  printPart(s, formatFixed2(h.premiumPaid, 7), 4);
  printLine(s, ")");
}

// Lists the trader's holdings that pass `filter`, under the header; returns how many.
int listSelection(GameState& g, const HoldingFilter& filter) {
  ClockReading now = doorClock(g.session);
  int count = 0;
  CompanyRecord company;
  for (int r = 2; r <= g.market.optionHighest; ++r) {
    OptionPosition h = readOption(g.market, r);
    if (!inSelection(h, g.traderRecord, filter)) continue;
    if (count == 0) {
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
  for (int r = 2; r <= g.market.optionHighest; ++r) {
    if (inSelection(readOption(g.market, r), g.traderRecord, filter)) return r;
  }
  return 0;
}

// The quantity to sell out of `held`; 0 to leave.
int askQuantityToSell(GameState& g, int held) {
  for (;;) {
    float v = askQuantity(g.session, "How many do you wish to to sell [");
    if (v == 0) return 0;
    if (v > static_cast<float>(held)) {
      printErrorLine(g.session, "   You do not have that many to sell!");
    } else if (!isOptionRoundLot(v)) {
      printErrorLine(g.session, "   Only round lots of 100 are allowed!");
    } else {
      return static_cast<int>(v);
    }
  }
}

// The quantity step for holding record `record`; always ends at the exchange entry.
ExchangeExit sellFromRecord(GameState& g, int record) {
  DoorSession& s = g.session;
  OptionPosition holding = readOption(g.market, record);
  CompanyRecord company = readCompany(g.market, holding.company);
  float premium = seriesPremium(company, holding, doorClock(g.session));
  bool call = holding.kind == "CA";
  printPart(s, "You own");
  printPart(s, numberText(holding.quantity), 7);
  printPart(s, " " + monthName(holding.expiryMonth) + numberText(holding.strike));
  printPart(s, call ? " Call " : " Put ", call ? 2 : 4);
  printPart(s, "options on ");
  printPart(s, company.symbol(), 6);
  printLine(s, ".");
  printLine(s, "");

  int quantity = askQuantityToSell(g, holding.quantity);
  if (quantity == 0) return ExchangeExit::exchangeEntry;
  float v = static_cast<float>(quantity);
  changeMarket(g.market, [&](MarketFiles& m) {
    TraderRecord t = readTrader(m, g.traderRecord);
    t.cash += kOptionSellFactor * v * premium;
    t.netWorth -= kOptionCommission * v * premium;
    writeTrader(m, g.traderRecord, t);
    writeOption(m, record, afterSale(readOption(m, record), quantity));
  });
  g.trader = readTrader(g.market, g.traderRecord);
  printTradeConfirmation(g.session, {"You sold", "option and paid $", "Total credit from this transaction: $",
                                      kOptionSellFactor, 1},
                         company.symbol(), quantity, premium);
  return ExchangeExit::exchangeEntry;
}

std::string askMonthAnswer(GameState& g) {
  DoorSession& s = g.session;
  printPart(s, "Enter expiration month [");
  printPart(s, "Jan", 6);
  printPart(s, "-");
  printPart(s, "Dec", 6);
  s.outputText += "] of option to sell? ";
  readLine(s);
  printLine(s, "");
  trimInput(s);
  upperCaseInput(s);
  return s.inputLine;
}

std::string askStrikeAnswer(GameState& g) {
  DoorSession& s = g.session;
  printPart(s, "Enter excercise price [");
  printPart(s, "nn", 6);
  s.outputText += "] of option to sell? ";
  readLine(s);
  printLine(s, "");
  return s.inputLine;
}

// "CA", "PU", or "" to leave.
std::string askKindToSell(GameState& g) {
  for (;;) {
    std::string answer = askCommandWord(
        g.session, {{"Sell [", 0}, {"C", 6}, {"]all Or [", 0}, {"P", 6}, {"]ut option? ", 0}});
    if (answer.empty()) return "";
    if (answer == "C") return "CA";
    if (answer == "P") return "PU";
    badCommand(g.session);
  }
}

void sayNoneOwned(GameState& g, const std::string& what, const std::string& symbol) {
  printErrorLine(g.session, "   You do not own any " + what + "options on " + symbol + "!");
}

}  // namespace

ExchangeExit sellOptions(GameState& g, int portfolioCount, int portfolioCompany) {
  if (portfolioCount == 1) {
    HoldingFilter only;
    only.company = portfolioCompany;
    return sellFromRecord(g, firstSelected(g, only));
  }
  for (;;) {
    std::string symbol = askTickerSymbol(g, "] of option to sell [", false);
    if (symbol.empty()) return ExchangeExit::commandPrompt;
    HoldingFilter filter;
    filter.company = findCompany(g.market, symbol);
    if (filter.company == 0) printSymbolNotFound(g, symbol, false);
    int count = filter.company == 0 ? 0 : listSelection(g, filter);
    if (count == 0) {
      sayNoneOwned(g, "", symbol);
      continue;
    }
    printLine(g.session, "");
    if (count == 1) return sellFromRecord(g, firstSelected(g, filter));

    std::string monthAnswer = askMonthAnswer(g);
    if (monthAnswer.empty()) continue;
    std::optional<int> month = monthOfAnswer(monthAnswer);
    if (!month) {
      // No month by that name: nothing of it can be owned.
      sayNoneOwned(g, monthAnswer + " ", symbol);
      continue;
    }
    filter.expiryMonth = *month;
    count = listSelection(g, filter);
    if (count == 0) {
      sayNoneOwned(g, monthName(*month) + " ", symbol);
      continue;
    }
    if (count == 1) return sellFromRecord(g, firstSelected(g, filter));

    std::string strikeAnswer = askStrikeAnswer(g);
    double strike = numericValue(strikeAnswer);
    if (strikeAnswer.empty() || strike == 0) continue;
    filter.strike = strike;
    std::string seriesWords = monthName(*month) + " " + strikeAnswer + " ";
    count = listSelection(g, filter);
    if (count == 0) {
      sayNoneOwned(g, seriesWords, symbol);
      continue;
    }
    if (count == 1) return sellFromRecord(g, firstSelected(g, filter));

    std::string kind = askKindToSell(g);
    if (kind.empty()) return ExchangeExit::commandPrompt;
    filter.kind = kind;
    if (listSelection(g, filter) == 0) {
      sayNoneOwned(g, seriesWords, symbol);
      continue;
    }
    return sellFromRecord(g, firstSelected(g, filter));
  }
}
