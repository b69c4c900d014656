/*
 * Adds up a trader's share positions and options at current prices and derives from the sums what
 * the trader is worth and may still spend. valueHoldings fills the three sums first, because
 * completeValuation computes worth, buying power and margin credit from them and does not read the
 * market. valueAccount then hands the finished valuation to printMoneySummary and returns it, so
 * the caller works with the same figures the trader has just seen.
 */
#include "game/dialogue/account_valuation.h"

#include <cmath>

#include "door/colours.h"
#include "door/door_platform.h"
#include "door/number_text.h"
#include "door/terminal.h"
#include "game/rules/commission.h"
#include "game/rules/option_pricing.h"

namespace {

// Each dollar of short liability holds back another 1.5 dollars of worth, on top of the dollar
// already taken off currentWorth.
constexpr float kShortCover = 1.5f;

}  // namespace

void completeValuation(AccountValuation& v, float cash) {
  v.currentWorth = cash + v.longValue + (v.optionValue - v.shortLiabilities);
  // Option value is inside currentWorth and is taken out again here, so options add to worth but
  // not to buying power. With cash 1000, long stock 2000 and nothing else, worth is 3000 and
  // buying power 3000 * 2 - 2000 = 4000.
  v.buyingPower = (v.currentWorth - kShortCover * v.shortLiabilities - v.optionValue) * 2.0f - v.longValue;
  if (v.buyingPower > 0) {
    // Credit is given only when buying power goes beyond the cash in hand. In the example above it
    // is 2000 + 1000 = 3000, which together with the cash makes up the 4000.
    v.marginCredit = v.buyingPower > cash ? v.longValue - kShortCover * v.shortLiabilities + cash : 0.0f;
  } else {
    v.buyingPower = 0;
    v.marginCredit = 0;
  }
}

// Long holdings count at what a sale would bring, short ones at what buying
// back would cost: the commission either way.
AccountValuation valueHoldings(const Market& m, int trader, float cash, const ClockReading& today) {
  AccountValuation v;
  // Kept with the figures so that valueAgain can price the options for the same moment.
  v.valuedAt = today;
  for (int n : traderPositionRecords(m, trader)) {
    SharePosition p = readPosition(m, n);
    if (p.trader != trader || p.shares == 0) continue;
    float price = readCompany(m, p.company).price;
    if (p.shares < 0) {
      // Short positions are stored as negative share counts; the sign is turned so that the
      // liability is a positive sum.
      v.shortLiabilities += static_cast<float>(-p.shares) * price * kPurchaseFactor;
    } else {
      v.longValue += static_cast<float>(p.shares) * price * kSaleFactor;
    }
  }
  for (int n : traderOptionRecords(m, trader)) {
    OptionPosition o = readOption(m, n);
    if (o.trader != trader || o.quantity <= 0) continue;
    v.optionValue += static_cast<float>(o.quantity) * seriesPremium(m, o, today) * kSaleFactor;
  }
  completeValuation(v, cash);
  return v;
}

void printMoneySummary(DoorSession& s, const AccountValuation& v, float cash) {
  if (cash > 0) {
    printPart(s, "   You Have $");
    printPart(s, formatFixed2(cash, 0), kDoorGreen);
    printPart(s, " Cash And ");
  } else {
    printPart(s, "   You Have A $");
    // Cash of exactly zero also comes here and reads as a debit of 0; the wording carries the
    // sign, so the amount is printed without a minus.
    printPart(s, formatFixed2(std::fabs(cash), 0), kDoorRed);
    printPart(s, " Debit And ");
  }
  float holdings = v.longValue + v.optionValue;
  if (holdings > 0) {
    printPart(s, "Stock/Options Worth $");
    printPart(s, formatFixed2(holdings, 0), kDoorCyan);
    printLine(s, ".");
  } else {
    printPart(s, "An ");
    printPart(s, "Empty ", kDoorBlue);
    printLine(s, "Portfolio.");
  }
  if (v.shortLiabilities > 0) {
    printPart(s, "   You Have Short Liabilities Of $");
    printPart(s, formatFixed2(v.shortLiabilities, 0), kDoorRed);
    printLine(s, ".");
  }
  printPart(s, "   Your Available Margin Credit Is $");
  printPart(s, formatFixed2(v.marginCredit, 0), kDoorCyan);
  printLine(s, ".");
  printLine(s, "");
}

AccountValuation valueAccount(GameState& g) {
  AccountValuation v = valueHoldings(g.market, g.traderRecord, g.trader.cash, doorClock(g.session));
  printMoneySummary(g.session, v, g.trader.cash);
  return v;
}
