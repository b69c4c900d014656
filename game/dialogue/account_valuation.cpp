#include "game/dialogue/account_valuation.h"

#include "game/rules/option_pricing.h"

namespace {

// Long holdings count at what a sale would bring, short ones at what buying
// back would cost: the 3% commission either way.
constexpr float kSaleFactor = 0.97f;
constexpr float kPurchaseFactor = 1.03f;
constexpr float kShortCover = 1.5f;

}  // namespace

void completeValuation(AccountValuation& v, float cash) {
  v.currentWorth = cash + v.longValue + (v.optionValue - v.shortLiabilities);
  v.buyingPower = (v.currentWorth - kShortCover * v.shortLiabilities - v.optionValue) * 2.0f - v.longValue;
  if (v.buyingPower > 0) {
    v.marginCredit = v.buyingPower > cash ? v.longValue - kShortCover * v.shortLiabilities + cash : 0.0f;
  } else {
    v.buyingPower = 0;
    v.marginCredit = 0;
  }
}

AccountValuation valueHoldings(const MarketFiles& m, int trader, float cash, const ClockReading& today) {
  AccountValuation v;
  for (int n = 2; n <= m.ownerHighest; ++n) {
    SharePosition p = readPosition(m, n);
    if (p.trader != trader || p.shares == 0) continue;
    float price = readCompany(m, p.company).price;
    if (p.shares < 0) {
      v.shortLiabilities += static_cast<float>(-p.shares) * price * kPurchaseFactor;
    } else {
      v.longValue += static_cast<float>(p.shares) * price * kSaleFactor;
    }
  }
  for (int n = 2; n <= m.optionHighest; ++n) {
    OptionPosition o = readOption(m, n);
    if (o.trader != trader || o.quantity <= 0) continue;
    v.optionValue += static_cast<float>(o.quantity) * seriesPremium(m, o, today) * kSaleFactor;
  }
  completeValuation(v, cash);
  return v;
}
