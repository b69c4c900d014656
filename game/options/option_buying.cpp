#include "game/options/option_buying.h"

#include <array>

#include "door/number_text.h"
#include "door/door_platform.h"
#include "door/terminal.h"
#include "game/dialogue/account_valuation.h"
#include "game/session/command_loop.h"
#include "game/options/exchange_prompts.h"
#include "game/options/option_portfolio.h"
#include "game/rules/option_pricing.h"
#include "market/market_transaction.h"
#include "platform/clock.h"

namespace {

// "CA", "PU", or "" to leave.
std::string askKindToBuy(GameState& g) {
  for (;;) {
    std::string answer =
        askCommandWord(g.session, {{"Buy [", 0}, {"C", 6}, {"]alls Or [", 0}, {"P", 6}, {"]uts? ", 0}});
    if (answer.empty()) return "";
    if (answer == "C") return "CA";
    if (answer == "P") return "PU";
    badCommand(g.session);
  }
}

// 1, 2 or 3; 0 for an empty answer; -1 for anything else.
int choiceKey(const std::string& answer) {
  if (answer.empty()) return 0;
  if (answer == "1" || answer == "2" || answer == "3") return answer[0] - '0';
  return -1;
}

int askStrikeKey(GameState& g, const std::string& kind, const std::array<int, 3>& strikes) {
  std::vector<PromptPiece> pieces{{kind == "CA" ? "Option To Buy At" : "Option To Sell At", 0}};
  for (int k = 1; k <= 3; ++k) {
    pieces.insert(pieces.end(), {{" [", 0}, {std::to_string(k), 6}, {"]$", 0},
                                 {bareNumberText(static_cast<float>(strikes[k - 1])), 0}, {" ", 0}});
  }
  pieces.push_back({"? ", 0});
  return choiceKey(askCommandWord(g.session, pieces));
}

int askExpiryKey(GameState& g, const ClockReading& now) {
  std::vector<PromptPiece> pieces{{"Option Expires In", 0}};
  for (int k = 1; k <= 3; ++k) {
    pieces.insert(pieces.end(), {{" [", 0}, {std::to_string(k), 6}, {"]", 0},
                                 {monthName(offeredExpiry(k, now.month, now.day)), 0}, {" ", 0}});
  }
  pieces.push_back({"? ", 0});
  return choiceKey(askCommandWord(g.session, pieces));
}

// The series chosen by table, exercise-price key and expiry key; false after an empty answer.
bool chooseSeries(GameState& g, const CompanyRecord& company, const std::string& kind, const ClockReading& now,
                  OptionSeries& series) {
  std::array<int, 3> strikes = offeredStrikes(company.price);
  for (;;) {
    showPremiumTable(g, kind, company);
    int strikeKey = askStrikeKey(g, kind, strikes);
    if (strikeKey == 0) return false;
    if (strikeKey < 0) {
      badCommand(g.session);
      continue;
    }
    int expiryKey = askExpiryKey(g, now);
    if (expiryKey == 0) return false;
    if (expiryKey < 0) {
      badCommand(g.session);
      continue;
    }
    series.kind = kind;
    series.strike = strikes[strikeKey - 1];
    series.expiryMonth = offeredExpiry(expiryKey, now.month, now.day);
    return true;
  }
}

// The quantity to buy, at most `affordable`; 0 to leave.
int askQuantityToBuy(GameState& g, std::int64_t affordable) {
  for (;;) {
    float v = askQuantity(g.session, "How many options do you wish to to buy [");
    if (v == 0) return 0;
    if (v > kMostOptionsPerTrade) {
      printErrorLine(g.session, "   You can not buy more than 32000 options at a time!");
    } else if (v > static_cast<float>(affordable)) {
      printErrorLine(g.session, "   You can not afford to buy that many!");
    } else if (!isOptionRoundLot(v)) {
      printErrorLine(g.session, "   Only round lots of 100 are allowed!");
    } else {
      return static_cast<int>(v);
    }
  }
}

}  // namespace

ExchangeExit buyOptions(GameState& g) {
  CompanyRecord company;
  int record = askOptionableCompany(g, "] of stock to option [", company);
  if (record == 0) return ExchangeExit::commandPrompt;
  AccountValuation account = valueAccount(g);
  std::string kind = askKindToBuy(g);
  if (kind.empty()) return ExchangeExit::exchangeEntry;
  ClockReading now = doorClock(g.session);
  OptionSeries series;
  series.company = record;
  if (!chooseSeries(g, company, kind, now, series)) return ExchangeExit::exchangeEntry;

  int days = daysToExpiry(series.expiryMonth, now.month, now.day, now.year);
  float strike = static_cast<float>(series.strike);
  float premium = kind == "CA" ? callPremium(company.price, strike, days, company.trend)
                               : putPremium(company.price, strike, days, company.trend);
  std::int64_t affordable = affordableOptions(premium, account.buyingPower);
  if (affordable == 0) {
    printErrorLine(g.session, "   You can not afford to buy any options for " + company.symbol() + "!");
    return ExchangeExit::exchangeEntry;
  }
  printPart(g.session, "   You can afford to purchase");
  printPart(g.session, numberText(static_cast<float>(affordable)), 4);
  printLine(g.session, " options.");
  printLine(g.session, "");

  int quantity = askQuantityToBuy(g, affordable);
  if (quantity == 0) return ExchangeExit::exchangeEntry;
  float v = static_cast<float>(quantity);
  changeMarket(g.market, [&](MarketFiles& m) {
    TraderRecord t = readTrader(m, g.traderRecord);
    t.cash -= kOptionBuyFactor * v * premium;
    t.netWorth -= kOptionCommission * v * premium;
    writeTrader(m, g.traderRecord, t);
    storeOptionPurchase(g, series, quantity, premium);
  });
  g.trader = readTrader(g.market, g.traderRecord);
  printTradeConfirmation(g.session, {"You bought", "each and paid $", "Total cost of this transaction: $",
                                      kOptionBuyFactor, 2},
                         company.symbol(), quantity, premium);
  return ExchangeExit::exchangeEntry;
}

void storeOptionPurchase(GameState& g, const OptionSeries& series, int quantity, float premium) {
  changeMarket(g.market, [&](MarketFiles& m) {
    for (int r = 2; r <= m.optionHighest; ++r) {
      OptionPosition holding = readOption(m, r);
      if (canMergePurchase(holding, g.traderRecord, series, quantity)) {
        writeOption(m, r, mergedPurchase(holding, quantity, premium));
        return;
      }
    }
    int record = takeRecord(m.options, m.optionHighest);
    writeOption(m, record, newHolding(g.traderRecord, series, quantity, premium));
  });
}
