/*
 * Checks three steps of the daily maintenance one at a time: expiring options, moving the prime
 * rate and deleting inactive traders. A test builds a market in a MaintFixture, runs one step on
 * f.run and looks at the records, news and console text it leaves. Where a step depends on chance,
 * expectDraws must be called first with the draws in order, each a range and the number to return.
 */
#include <gtest/gtest.h>

#include "tests/support/maint_fixture.h"

namespace daily_steps_test {

TEST(OptionExpiry, TheMonthsHoldingsGoFromTheFifteenth) {
  for (const int day : {14, 15, 31}) {
    MaintFixture f;
    const int c = f.addCompany(flatCompany("ABC", 40.0f));
    const int r = f.addTrader(activeTrader("Holder", 1000.0f, 60, 74));
    const int march = f.addOption(r, c, 10, 3, 40, "CA");
    // The April holding is the control: it must survive even on 31 March, since only the current
    // month's options expire.
    const int april = f.addOption(r, c, 10, 4, 40, "PU");
    f.setDate(2026, 3, day);
    expireOptions(f.run);
    const OptionPosition& o = f.market.option(march);
    if (day == 14) {
      EXPECT_EQ(o.trader, r);
      EXPECT_EQ(o.quantity, 10);
    } else {
      // An expired holding is blanked in place, not removed, so the other records keep their
      // numbers.
      EXPECT_EQ(o.trader, 0) << day;
      EXPECT_EQ(o.company, 0);
      EXPECT_EQ(o.quantity, 0);
      EXPECT_EQ(o.expiryMonth, 0);
      EXPECT_EQ(o.strike, 0);
      EXPECT_EQ(o.kind, "  ");
      EXPECT_EQ(o.premiumPaid, 0.0f);
    }
    EXPECT_EQ(f.market.option(april).trader, r);
    EXPECT_EQ(f.market.trader(r).cash, 1000.0f);   // nothing is paid out
  }
}

TEST(PrimeRate, MovesOnTwentyFiveInFiveHundred) {
  MaintFixture f;
  // 25 is the highest draw out of 500 that moves the rate. With 26 the step must stop at once,
  // with no second draw, news or console text.
  f.expectDraws({{500, 26}});
  adjustPrimeRate(f.run);
  EXPECT_EQ(f.market.index.primeRateStep, 8);
  EXPECT_TRUE(f.news.empty());
  EXPECT_EQ(f.console, "");
}

TEST(PrimeRate, HalfPointMovesWithTheirNewsAndMarketPush) {
  struct Case { int step; std::vector<std::pair<int, int>> draws; int newStep; int trend; const char* text; };
  // The rate is 7 plus half the step, so step 1 reads 7.5 and step 11 reads 12.5. At the ends, 0
  // and 12, only one direction is left and no second draw is made; in between, 1 lowers and 2
  // raises. A rise pushes the index trend to -5, a cut to 5.
  const Case cases[] = {
      {0, {{500, 25}}, 1, -5, "Prime rate boosted by 1/2 point to 7.5!"},
      {12, {{500, 1}}, 11, 5, "Prime rate lowered by 1/2 point to 12.5!"},
      {8, {{500, 3}, {2, 1}}, 7, 5, "Prime rate lowered by 1/2 point to 10.5!"},
      {8, {{500, 3}, {2, 2}}, 9, -5, "Prime rate boosted by 1/2 point to 11.5!"},
      {1, {{500, 3}, {2, 1}}, 0, 5, "Prime rate lowered by 1/2 point to 7!"},
  };
  for (const Case& k : cases) {
    MaintFixture f;
    f.market.index.primeRateStep = static_cast<std::int16_t>(k.step);
    // Starts above zero so that the reset made by the news can be seen.
    f.market.index.daysSinceNews = 9;
    f.expectDraws(k.draws);
    adjustPrimeRate(f.run);
    // Together these two demand exactly the scripted draws: none beyond the list and none left
    // over. A needless direction draw at step 0 or 12 would fail here.
    EXPECT_EQ(f.script->unexpected, 0) << k.step;
    EXPECT_TRUE(f.script->done()) << k.step;
    EXPECT_EQ(f.market.index.primeRateStep, k.newStep);
    EXPECT_EQ(f.market.index.trend, k.trend);
    EXPECT_EQ(f.market.index.daysSinceNews, 0);
    ASSERT_EQ(f.news.size(), 1u);
    EXPECT_EQ(f.news[0], std::string("03-15 ") + k.text);
    EXPECT_EQ(f.console, "Prime Rate...");
  }
}

TEST(InactiveTraders, ThirtyDaysAwayStayThirtyOneGoWithTheirHoldings) {
  MaintFixture f;   // today is day 74
  const int c = f.addCompany(flatCompany("ABC", 10.0f));
  // Last on at day 44 is 74 - 44 = 30 days away and still allowed; day 43 makes 31 and is too
  // long.
  const int stays = f.addTrader(activeTrader("Thirty Days", 1000.0f, 10, 44));
  const int goes = f.addTrader(activeTrader("Thirty One Days", 1000.0f, 10, 43));
  const int keep = f.addPosition(stays, c, 100);
  const int longPos = f.addPosition(goes, c, 300);
  const int shortPos = f.addPosition(goes, c, -100);
  const int opt = f.addOption(goes, c, 10, 6, 10, "CA");
  const int keepOpt = f.addOption(stays, c, 10, 6, 10, "PU");
  // 100 + 300 - 100: a short holding counts against the shares outstanding.
  ASSERT_EQ(f.market.company(c).sharesOutstanding, 300.0f);
  deleteInactiveTraders(f.run);
  EXPECT_FALSE(f.market.trader(stays).isFree());
  EXPECT_TRUE(f.market.trader(goes).isFree());
  EXPECT_EQ(f.market.trader(goes).cash, 1000.0f);   // the other fields stay
  // Deleting the long holding takes 300 off and deleting the short one puts 100 back: 300 - 300 +
  // 100. What is left belongs to the trader who stays.
  EXPECT_EQ(f.market.company(c).sharesOutstanding, 100.0f);
  for (const int p : {longPos, shortPos}) {
    EXPECT_EQ(f.market.position(p).trader, 0);
    EXPECT_EQ(f.market.position(p).company, 0);
    EXPECT_EQ(f.market.position(p).shares, 0);
  }
  EXPECT_EQ(f.market.position(keep).trader, stays);
  EXPECT_EQ(f.market.option(opt).trader, 0);
  EXPECT_EQ(f.market.option(opt).kind, "  ");
  EXPECT_EQ(f.market.option(keepOpt).trader, stays);
  EXPECT_EQ(f.dropped, std::vector<int>{goes});
}

// The holdings index keeps a record freed earlier in the run (a forced sale's
// last lot): deleting its old trader must not give its shares back twice.
TEST(InactiveTraders, AHoldingFreedEarlierInTheRunIsNotFreedAgain) {
  MaintFixture f;
  const int c = f.addCompany(flatCompany("ABC", 10.0f));
  const int goes = f.addTrader(activeTrader("Long Gone", 1000.0f, 10, 20));
  const int sold = f.addPosition(goes, c, 200);
  const int held = f.addPosition(goes, c, 100);
  // addPosition had counted 200 + 100; this sets the count to what a sale of the 200 would have
  // left.
  f.market.company(c).sharesOutstanding = 100.0f;   // the 200 already sold back
  f.market.position(sold).shares = 0;
  f.market.position(sold).markFree();
  std::vector<int> left;
  for (int p : traderPositionRecords(f.market, goes)) left.push_back(p);
  EXPECT_EQ(left, std::vector<int>{held});
  deleteInactiveTraders(f.run);
  // 100 - 100 for the lot still held. Giving back the sold 200 a second time would end at -200.
  EXPECT_EQ(f.market.company(c).sharesOutstanding, 0.0f);
  EXPECT_EQ(f.market.position(held).trader, 0);
  EXPECT_EQ(f.market.position(sold).averagePrice, 1.0f);   // a freed record keeps its price bytes
}

}  // namespace daily_steps_test
