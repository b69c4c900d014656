/*
 * Takes a trader through buying options and stores the result. buyOptions asks for stock, kind,
 * series and quantity in that order, with the premium and the affordable number worked out before
 * the quantity question. The questions run outside the market change, so the quote and the buying
 * power are checked again inside it before cash is taken. storeOptionPurchase then adds the
 * options to a holding of the same series or writes a new one. An empty answer at the stock
 * question leads to the command prompt, later ones back to the exchange entry.
 */
#include "game/options/option_buying.h"

#include <array>

#include "door/colours.h"
#include "door/door_platform.h"
#include "door/number_text.h"
#include "door/terminal.h"
#include "game/dialogue/account_valuation.h"
#include "game/dialogue/bad_command.h"
#include "game/dialogue/quantity_question.h"
#include "game/dialogue/trade_check.h"
#include "game/dialogue/trade_confirmation.h"
#include "game/options/exchange_prompts.h"
#include "game/options/premium_table.h"
#include "game/rules/option_pricing.h"
#include "market/market_transaction.h"
#include "platform/clock.h"

namespace {

// Calls, puts, or nothing to leave.
std::optional<OptionKind> askKindToBuy(GameState& g) {
  return askOptionKind(g.session, {{"Buy [", kDoorGrey},
                                   {"C", kDoorYellow},
                                   {"]alls Or [", kDoorGrey},
                                   {"P", kDoorYellow},
                                   {"]uts? ", kDoorGrey}});
}

// 1, 2 or 3; 0 for an empty answer; -1 for anything else.
int choiceKey(const std::string& answer) {
  if (answer.empty()) return 0;
  // The whole answer must match, so "2" gives 2 while "12" gives -1.
  if (answer == "1" || answer == "2" || answer == "3") return answer[0] - '0';
  return -1;
}

int askStrikeKey(GameState& g, OptionKind kind, const std::array<int, 3>& strikes) {
  Pieces pieces{{kind == OptionKind::call ? "Option To Buy At" : "Option To Sell At", kDoorGrey}};
  for (int k = 1; k <= 3; ++k) {
    // Keys count from 1 and the array from 0: key 2 shows strikes[1], the same element
    // chooseSeries takes for that key.
    pieces.insert(pieces.end(), {{" [", kDoorGrey}, {std::to_string(k), kDoorYellow}, {"]$", kDoorGrey},
                                 {bareNumberText(static_cast<float>(strikes[k - 1])), kDoorGrey}, {" ", kDoorGrey}});
  }
  pieces.push_back({"? ", kDoorGrey});
  return choiceKey(askCommandWord(g.session, pieces));
}

int askExpiryKey(GameState& g, const ClockReading& now) {
  Pieces pieces{{"Option Expires In", kDoorGrey}};
  for (int k = 1; k <= 3; ++k) {
    // The months come from the same offeredExpiry call, with the same clock reading, that
    // chooseSeries uses to store the choice, so the month shown is the month bought.
    pieces.insert(pieces.end(), {{" [", kDoorGrey}, {std::to_string(k), kDoorYellow}, {"]", kDoorGrey},
                                 {monthName(offeredExpiry(k, now.month, now.day)), kDoorGrey}, {" ", kDoorGrey}});
  }
  pieces.push_back({"? ", kDoorGrey});
  return choiceKey(askCommandWord(g.session, pieces));
}

// The series chosen by table, exercise-price key and expiry key; false after an empty answer.
bool chooseSeries(GameState& g, const CompanyRecord& company, OptionKind kind, const ClockReading& now,
                  OptionSeries& series) {
  // Worked out once, before the loop, so that the keys keep their meaning when the questions are
  // asked again.
  std::array<int, 3> strikes = offeredStrikes(company.price);
  for (;;) {
    showPremiumTable(g, kind, company);
    int strikeKey = askStrikeKey(g, kind, strikes);
    if (strikeKey == 0) return false;
    // A wrong key at either question starts over with the table and the exercise price; an
    // exercise price already chosen is dropped.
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

// The quantity to buy, at most `affordable`; nothing to leave.
std::optional<int> askQuantityToBuy(GameState& g, std::int64_t affordable) {
  return askCheckedQuantity(g.session, "How many options do you wish to to buy [", [affordable](float answer) {
    return checkOptionPurchaseQuantity(answer, affordable);
  });
}

const TradeWords kPurchaseWords{"You bought", " options on ", " at $", "each and paid $",
                                "Total cost of this transaction: $", kPurchaseFactor, 2};

}  // namespace

ExchangeExit buyOptions(GameState& g) {
  CompanyRecord company;
  int record = askOptionableCompany(g, "] of stock to option [", company);
  if (record == 0) return ExchangeExit::commandPrompt;
  // Serves twice: its buying power sets the affordable number, and valueAgain starts from it when
  // the purchase is checked within the market change.
  AccountValuation account = valueAccount(g);
  std::optional<OptionKind> kind = askKindToBuy(g);
  if (!kind) return ExchangeExit::exchangeEntry;
  // One reading serves the expiry question and the days to expiry, so both agree even if midnight
  // passes while the caller is answering.
  ClockReading now = doorClock(g.session);
  OptionSeries series;
  series.company = record;
  if (!chooseSeries(g, company, *kind, now, series)) return ExchangeExit::exchangeEntry;

  int days = daysToExpiry(series.expiryMonth, now.month, now.day, now.year);
  float strike = static_cast<float>(series.strike);
  float premium = *kind == OptionKind::call ? callPremium(company.price, strike, days, company.trend)
                                            : putPremium(company.price, strike, days, company.trend);
  // From here on the premium is fixed: the quantity limit, the charge, the stored holding and the
  // confirmation use this same value.
  std::int64_t affordable = affordableOptions(premium, account.buyingPower);
  if (affordable == 0) {
    printErrorLine(g.session, "   You can not afford to buy any options for " + company.symbol() + "!");
    return ExchangeExit::exchangeEntry;
  }
  printPart(g.session, "   You can afford to purchase");
  printPart(g.session, numberText(static_cast<float>(affordable)), kDoorRed);
  printLine(g.session, " options.");
  printLine(g.session, "");

  std::optional<int> bought = askQuantityToBuy(g, affordable);
  if (!bought) return ExchangeExit::exchangeEntry;
  int quantity = *bought;
  float v = static_cast<float>(quantity);
  TradeCheck check = TradeCheck::unchanged;
  // Both checks come before the first write, so a refused purchase changes neither the trader nor
  // the options. If the buying power now covers only 300 options and 400 were asked for, the
  // purchase is refused.
  changeMarket(g.market, [&](Market& m) {
    // The premium follows the stock's price and trend; the cost must still fit the buying power.
    check = checkQuote(m, record, company);
    if (check == TradeCheck::unchanged &&
        affordableOptions(premium, valueAgain(m, g.traderRecord, account).buyingPower) < quantity) {
      check = TradeCheck::buyingPowerMoved;
    }
    if (check != TradeCheck::unchanged) return;
    TraderRecord t = readTrader(m, g.traderRecord);
    t.cash -= kPurchaseFactor * v * premium;
    // Net worth drops by the commission only, because the rest of the cash paid comes back as the
    // options held.
    t.netWorth -= kCommissionRate * v * premium;
    writeTrader(m, g.traderRecord, t);
    // Called from inside the change, after the charge, so the checks above cover both the payment
    // and the holding.
    storeOptionPurchase(g, series, quantity, premium);
  });
  // Read again whether or not the purchase went through, so that the session's copy of the trader
  // matches the market.
  g.trader = readTrader(g.market, g.traderRecord);
  if (check != TradeCheck::unchanged) {
    readMarketAfresh(g);
    printTradeRefused(g.session, check, company.symbol());
    return ExchangeExit::exchangeEntry;
  }
  printTradeConfirmation(g.session, kPurchaseWords, company.symbol(), quantity, premium);
  return ExchangeExit::exchangeEntry;
}

void storeOptionPurchase(GameState& g, const OptionSeries& series, int quantity, float premium) {
  changeMarket(g.market, [&](Market& m) {
    for (int r : traderOptionRecords(m, g.traderRecord)) {
      OptionPosition holding = readOption(m, r);
      // A record of the same series that would pass the limit is skipped. One trader can therefore
      // have several records of one series, and code that looks up a holding must allow for that.
      if (canMergePurchase(holding, g.traderRecord, series, quantity)) {
        writeOption(m, r, mergedPurchase(holding, quantity, premium));
        return;
      }
    }
    int record = takeOptionRecord(m);
    writeOption(m, record, newHolding(g.traderRecord, series, quantity, premium));
  });
}
