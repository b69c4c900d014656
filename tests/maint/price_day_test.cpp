#include <gtest/gtest.h>

#include "maint/news_items.h"
#include "maint/price_day.h"
#include "tests/support/maint_fixture.h"

namespace price_day_test {

RandomDraw fixed(std::shared_ptr<DrawScript> s) { return scriptedDraw(s); }

std::shared_ptr<DrawScript> draws(std::vector<std::pair<int, int>> steps) {
  auto s = std::make_shared<DrawScript>();
  s->steps.assign(steps.begin(), steps.end());
  return s;
}

TEST(PriceDraw, WithoutPushesMovesAtMostStepEighthsEitherWay) {
  // 12.50: step 4, so r in 1 ... 9 gives +4 ... -4 eighths.
  struct Case { float price; int n; int r; float expected; };
  const Case cases[] = {
      {12.5f, 9, 1, 13.0f}, {12.5f, 9, 5, 12.5f}, {12.5f, 9, 9, 12.0f},
      {4.0f, 5, 1, 4.25f},  {4.0f, 5, 5, 3.75f},  {25.0f, 15, 15, 24.125f},
  };
  for (const Case& c : cases) {
    auto s = draws({{c.n, c.r}});
    EXPECT_EQ(drawNewPrice(c.price, 0, 0, fixed(s)), c.expected) << c.price << " r " << c.r;
    EXPECT_TRUE(s->done());
    EXPECT_EQ(s->unexpected, 0);
  }
}

TEST(PriceDraw, PushTablesAndDriftRoundDown) {
  struct Case { int trend; int r; int push; };
  const Case cases[] = {
      {1, 1, 1},   {1, 4, 1},   {1, 5, 2},   {1, 9, 2},   {1, 10, 3},
      {-1, 1, -1}, {-1, 4, -1}, {-1, 5, -2}, {-1, 10, -3}, {3, 30, 7}, {-2, 14, -3},
  };
  for (const Case& c : cases) {
    auto s = draws({{10 * std::abs(c.trend), c.r}});
    EXPECT_EQ(momentumPush(c.trend, fixed(s)), c.push) << c.trend << " r " << c.r;
    EXPECT_EQ(s->unexpected, 0);
  }
  auto none = draws({});
  EXPECT_EQ(momentumPush(0, fixed(none)), 0);
  EXPECT_EQ(none->unexpected, 0);

  EXPECT_EQ(priceDrift(1, 0), 0);
  EXPECT_EQ(priceDrift(2, 0), 1);
  EXPECT_EQ(priceDrift(3, 0), 1);
  EXPECT_EQ(priceDrift(-1, 0), -1);
  EXPECT_EQ(priceDrift(-2, 0), -1);
  EXPECT_EQ(priceDrift(-3, 0), -2);
  EXPECT_EQ(priceDrift(2, -5), -2);
}

TEST(PriceDraw, CompanyAndMarketPushesDriftThePrice) {
  // 10.00: step 4, r = 5 is no move; company push 2 (r2 = 5 of 10), market push 3 (r3 = 12 of 20): drift 2.
  auto s = draws({{9, 5}, {10, 5}, {20, 12}});
  EXPECT_EQ(drawNewPrice(10.0f, 1, 2, fixed(s)), 10.25f);
  EXPECT_TRUE(s->done());
  EXPECT_EQ(s->unexpected, 0);
}

TEST(PriceDraw, APriceBelowOneIsDrawnAgainWithAllDraws) {
  // 1.00: step 2, market push -1 so drift -1. r = 5 gives 0.625 and r = 4 gives 0.75, each
  // drawn again with its push; r = 2 gives 1.00, which stands.
  auto s = draws({{5, 5}, {10, 1}, {5, 4}, {10, 1}, {5, 2}, {10, 1}});
  EXPECT_EQ(drawNewPrice(1.0f, 0, -1, fixed(s)), 1.0f);
  EXPECT_TRUE(s->done());
  EXPECT_EQ(s->unexpected, 0);
}

TEST(PriceDraw, APriceAboveTheHighestIsDrawnAgain) {
  // 32749.875, the highest price: step 6551, so r = 1 (+6551 eighths) would pass it and is
  // drawn again; r = 6552 is no move and stands. Higher, an option strike would not fit.
  auto s = draws({{13103, 1}, {13103, 6552}});
  EXPECT_EQ(drawNewPrice(32749.875f, 0, 0, fixed(s)), 32749.875f);
  EXPECT_TRUE(s->done());
  EXPECT_EQ(s->unexpected, 0);
  auto down = draws({{13103, 13103}});
  EXPECT_EQ(drawNewPrice(32749.875f, 0, 0, fixed(down)), 32749.875f - 6551 * 0.125f);
}

TEST(NewsItems, TablesPadTheirTextsAndCarryTheirEffects) {
  auto s = draws({{12, 1}, {12, 12}, {14, 4}, {14, 13}});
  NewsItem a = companyNewsItem(fixed(s));
  EXPECT_EQ(a.text, padText(" reports higher quarterly earnings.", 42));
  EXPECT_EQ(a.effect, 8);
  NewsItem b = companyNewsItem(fixed(s));
  EXPECT_EQ(b.text, padText(" workers walk out on wildcat strike.", 42));
  EXPECT_EQ(b.effect, -5);
  NewsItem c = economicNewsItem(fixed(s));
  EXPECT_EQ(c.text, padText("The wholesale price index rises slightly,", 51));
  EXPECT_EQ(c.effect, -3);
  NewsItem d = economicNewsItem(fixed(s));
  EXPECT_EQ(d.text, padText("Oil prices fall sharply on international markets.", 51));
  EXPECT_EQ(d.effect, 5);
  EXPECT_EQ(s->unexpected, 0);
}

class MarketDay : public ::testing::Test {
 protected:
  MaintFixture f;
};

TEST_F(MarketDay, SlotSixtyIsFollowedByOneAndTheOldValueStillCountsForTheHighLow) {
  CompanyRecord co = flatCompany("ABC", 10.0f);
  co.history[0] = 11.0f;   // slot 1: the price of 60 trading days ago, about to be replaced
  co.history[59] = 10.0f;
  co.high60 = 11.0f;
  co.daysSinceNews = 1;    // no chance of news
  const int c = f.addCompany(co);
  f.market.index.daysSinceNews = 0;
  // Price r = 9 of 9: -4 eighths; news n = 1 (no news since 1 < 1 is false); economic n = 200.
  f.expectDraws({{9, 9}, {200, 1}, {200, 200}});
  advanceMarketDay(f.run);
  EXPECT_EQ(f.script->unexpected, 0);
  const CompanyRecord& after = f.market.company(c);
  EXPECT_EQ(f.market.header.currentSlot, 1.0f);
  EXPECT_EQ(f.market.header.lastMarketDay, 74.0f);
  EXPECT_EQ(after.price, 9.5f);
  EXPECT_EQ(after.history[0], 9.5f);
  EXPECT_EQ(after.high60, 11.0f);   // slot 1 still held 11.00 when the high was taken
  EXPECT_EQ(after.low60, 9.5f);
  EXPECT_EQ(after.trend, 1);        // a new low
  EXPECT_EQ(after.daysSinceNews, 2);
  // The index takes its high and low after storing today's sum.
  EXPECT_EQ(f.market.index.price, 9.5f);
  EXPECT_EQ(f.market.index.history[0], 9.5f);
  EXPECT_EQ(f.market.index.low60, 0.0f);   // its other slots were never filled
  EXPECT_EQ(f.market.index.high60, 9.5f);
  EXPECT_EQ(f.console, ".");
}

TEST_F(MarketDay, NewHighsLowerTheTrendAfterTheDecay) {
  struct Case { int trend; int expected; };
  for (const Case& k : {Case{0, -1}, Case{3, 1}, Case{-2, -2}}) {
    MaintFixture g;
    CompanyRecord co = flatCompany("ABC", 10.0f);
    co.trend = static_cast<std::int16_t>(k.trend);
    co.daysSinceNews = 0;
    const int c = g.addCompany(co);
    g.market.index.daysSinceNews = 0;
    std::vector<std::pair<int, int>> steps{{9, 1}};   // +4 eighths: above every stored value
    if (k.trend != 0) steps.push_back({10 * std::abs(k.trend), 1});
    steps.push_back({200, 200});
    steps.push_back({200, 200});
    g.expectDraws(steps);
    advanceMarketDay(g.run);
    EXPECT_EQ(g.script->unexpected, 0) << k.trend;
    EXPECT_EQ(g.market.company(c).trend, k.expected) << k.trend;
  }
}

TEST_F(MarketDay, NewsChanceDependsOnTheCountBeforeTheIncrement) {
  struct Case { int count; int n; bool news; };
  const Case cases[] = {{0, 1, false}, {1, 1, false}, {2, 1, true}, {2, 2, false}, {15, 14, true},
                        {15, 15, false}, {201, 200, true}};
  for (const Case& k : cases) {
    MaintFixture g;
    CompanyRecord co = flatCompany("XYZ", 10.0f);
    co.history[3] = 12.0f;   // neither a new high nor a new low at 10.00
    co.history[4] = 8.0f;
    co.trend = 2;
    co.daysSinceNews = static_cast<std::int16_t>(k.count);
    const int c = g.addCompany(co);
    g.market.index.daysSinceNews = 0;
    std::vector<std::pair<int, int>> steps{{9, 5}, {20, 1}, {200, k.n}};
    if (k.news) steps.push_back({12, 2});
    steps.push_back({200, 200});
    g.expectDraws(steps);
    advanceMarketDay(g.run);
    EXPECT_EQ(g.script->unexpected, 0) << k.count << " " << k.n;
    const CompanyRecord& after = g.market.company(c);
    if (k.news) {
      EXPECT_EQ(after.trend, 2 - 1 - 8);
      EXPECT_EQ(after.daysSinceNews, 0);
      ASSERT_EQ(g.news.size(), 1u);
      EXPECT_EQ(g.news[0], "03-15 XYZ" + padText(" reports lower quarterly earnings.", 42));
      EXPECT_EQ(g.console, "News Flash....");
    } else {
      EXPECT_EQ(after.trend, 1);
      EXPECT_EQ(after.daysSinceNews, k.count + 1);
      EXPECT_TRUE(g.news.empty());
      EXPECT_EQ(g.console, ".");
    }
  }
}

TEST_F(MarketDay, IndexSumsPricesAndValuesAndTakesEconomicNews) {
  const int a = f.addCompany(flatCompany("AAA", 10.0f));
  const int b = f.addCompany(flatCompany("BBB", 20.0f));
  f.market.company(a).daysSinceNews = 0;
  f.market.company(b).daysSinceNews = 0;
  f.market.company(a).sharesOutstanding = 100;
  f.market.company(b).sharesOutstanding = 50;
  f.market.index.trend = 2;
  f.market.index.daysSinceNews = 15;
  // AAA +0 with market push 1 (drift 0); BBB +0 (step 6, r 7) with market push 1.
  f.expectDraws({{9, 5}, {20, 1}, {200, 200}, {13, 7}, {20, 1}, {200, 200}, {200, 14}, {14, 13}});
  advanceMarketDay(f.run);
  EXPECT_EQ(f.script->unexpected, 0);
  EXPECT_EQ(f.market.index.price, 30.0f);
  EXPECT_EQ(f.market.index.totalMarketValue, 2000.0f);
  EXPECT_EQ(f.market.index.history[0], 30.0f);
  // Decay 2 -> 1, a new high (30 above the empty slots) -> 0, then +5 from the oil news.
  EXPECT_EQ(f.market.index.trend, 5);
  EXPECT_EQ(f.market.index.daysSinceNews, 0);
  ASSERT_EQ(f.news.size(), 1u);
  EXPECT_EQ(f.news[0], "03-15 " + padText("Oil prices fall sharply on international markets.", 51));
  EXPECT_EQ(f.console, "..News Flash...");
}

TEST_F(MarketDay, NoCompaniesLeavesAnIndexOfZero) {
  f.market.index.history.fill(5.0f);
  f.market.index.daysSinceNews = 0;
  f.expectDraws({{200, 200}});
  advanceMarketDay(f.run);
  EXPECT_EQ(f.market.index.price, 0.0f);
  EXPECT_EQ(f.market.index.totalMarketValue, 0.0f);
  EXPECT_EQ(f.market.index.high60, 5.0f);
  EXPECT_EQ(f.market.index.low60, 0.0f);
  EXPECT_EQ(f.market.index.trend, 1);   // new low only
}

TEST(PriceDraw, TrendsThatKeepEveryDrawBelowOneEndOnTheFloorPrice) {
  // Always the lowest move and the strongest push: no draw can reach 1.00.
  struct Case { float price; int companyTrend; int marketTrend; };
  const Case cases[] = {{1.0f, -32768, 0}, {10.0f, -19200, -10497}, {1.0f, -32768, -32768}};
  for (const Case& c : cases) {
    long draws = 0;
    const RandomDraw worst = [&](int n) {
      ++draws;
      return n;
    };
    EXPECT_EQ(drawNewPrice(c.price, c.companyTrend, c.marketTrend, worst), 1.0f) << c.companyTrend;
    EXPECT_LE(draws, 3L * kPriceDrawLimit) << c.companyTrend;
  }
}

TEST(PriceDraw, StrongButSoundTrendsStayFarFromTheDrawLimit) {
  // Draws per price, at the floor under a company and a market trend of -30 (news
  // moves a trend by at most 8 and a day takes one step back towards 0): the most
  // taken in a long series stays a small part of the limit.
  const RandomDraw seeded = [state = std::uint64_t{12345}](int n) mutable {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(n)) + 1;
  };
  long most = 0;
  for (int day = 0; day < 500; ++day) {
    long draws = 0;
    const RandomDraw counted = [&](int n) {
      ++draws;
      return seeded(n);
    };
    EXPECT_GE(drawNewPrice(1.0f, -30, -30, counted), 1.0f);
    most = std::max(most, draws);
  }
  EXPECT_LT(most, 3L * kPriceDrawLimit / 2);
}

}  // namespace price_day_test
