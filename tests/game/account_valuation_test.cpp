/*
 * Prices one trader's shares and options through valueHoldings and compares the totals with
 * figures worked out by hand, one table row at a time. Each row builds a fresh market on disk,
 * opens it from its scratch folder, values trader 2 on 16 March 2027 and closes it before the
 * checks. Longs and options count at 97% of their price and shorts at 103%.
 */
#include "game/dialogue/account_valuation.h"

#include <gtest/gtest.h>

#include "tests/support/market_builder.h"
#include "tests/support/scratch_dir.h"

namespace account_valuation_test {

constexpr int kTrader = 2;

ClockReading sixteenthOfMarch() {
  ClockReading c;
  c.year = 2027;
  c.month = 3;
  c.day = 16;
  return c;
}

struct ValuationCase {
  const char* what;
  float cash;
  std::vector<SharePosition> positions;
  std::vector<OptionPosition> options;
  float shortLiabilities, longValue, optionValue, buyingPower, marginCredit;
};

// Companies: record 3 at 50, record 4 at 20, record 5 at 35 with trend 0.
TEST(AccountValuation, SumsHoldingsAtCurrentPrices) {
  const float call = 100.0f * 7.125f * 0.97f;  // 30 call on 35, 60 days
  const float put = 100.0f * 0.625f * 0.97f;   // 30 put on 35, 60 days
  // The rows fit a power of 2 x cash + longs - 5 x shorts, held at 0 or more: 2 x 13880 - 5 x 4120
  // = 7160. Margin credit is the part of it above cash, 14850 - 5000 = 9850, or 0. Options add
  // nothing to the power.
  const ValuationCase cases[] = {
      {"new trader", 10000, {}, {}, 0, 0, 0, 20000, 10000},
      {"long", 5000, {{kTrader, 3, 100, 1, 40}}, {}, 0, 100.0f * 50 * 0.97f, 0, 14850, 9850},
      {"short, power not above cash", 13880, {{kTrader, 4, -200, 1, 25}}, {}, 200.0f * 20 * 1.03f, 0, 0, 7160, 0},
      {"short beyond the power", 1000, {{kTrader, 4, -200, 1, 25}}, {}, 200.0f * 20 * 1.03f, 0, 0, 0, 0},
      {"others and empty records skipped",
       1000,
       {{3, 3, 100, 1, 40}, {kTrader, 3, 0, 1, 40}, {0, 0, 0, 0, 0}},
       {builtOption(3, 5, 100, 5, 30, "CA", 1), builtOption(kTrader, 5, 0, 5, 30, "CA", 1)},
       0, 0, 0, 2000, 1000},
      {"options by kind",
       1000,
       {},
       {builtOption(kTrader, 5, 100, 5, 30, "CA", 1), builtOption(kTrader, 5, 100, 5, 30, "PU", 1)},
       0, 0, call + put, 2000, 1000},
      {"cash 0", 0, {{kTrader, 3, 100, 1, 40}}, {}, 0, 4850, 0, 4850, 4850},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder("valuation");
    MarketDescription d;
    d.companies = {builtCompany("AAA", "Alpha", 50), builtCompany("BBB", "Beta", 20), builtCompany("CCC", "Gamma", 35)};
    d.traders = {builtTrader("ONE", c.cash), builtTrader("TWO", 0)};
    d.positions = c.positions;
    d.options = c.options;
    buildMarket(folder.path, d);
    // openMarket takes no path, so the market's folder has to be current first.
    CurrentDirectoryGuard here(folder.path);
    Market m = openMarket();
    AccountValuation v = valueHoldings(m, kTrader, c.cash, sixteenthOfMarch());
    closeMarket(m);
    EXPECT_FLOAT_EQ(v.shortLiabilities, c.shortLiabilities);
    EXPECT_FLOAT_EQ(v.longValue, c.longValue);
    EXPECT_FLOAT_EQ(v.optionValue, c.optionValue);
    EXPECT_FLOAT_EQ(v.buyingPower, c.buyingPower);
    EXPECT_FLOAT_EQ(v.marginCredit, c.marginCredit);
    // Worth has no column because it follows from the others; it may be negative, as in 1000 -
    // 4120 = -3120.
    EXPECT_FLOAT_EQ(v.currentWorth, c.cash + c.longValue + (c.optionValue - c.shortLiabilities));
  }
}

}  // namespace account_valuation_test
