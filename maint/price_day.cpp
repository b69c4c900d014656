/*
 * Moves the market on by one day: each company gets a new random price, then the index is rebuilt
 * from the sum of those prices. The trends left by the day before steer the draws, and the day's
 * highs, lows and news set the trends for the next one. The companies are saved as the loop passes
 * them, the header after the loop and the index last.
 */
#include "maint/price_day.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "maint/maint_run.h"
#include "maint/news_items.h"
#include "market/price_rule.h"

namespace {

constexpr int kNewsChanceRange = 200;

int sign(int v) { return (v > 0) - (v < 0); }

std::int16_t toInt16(int v) {
  // Clamped so that a trend or day count at the limit stays there instead of wrapping to the other
  // sign.
  return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}

}  // namespace

int momentumPush(int trend, const RandomDraw& draw) {
  if (trend == 0) return 0;
  const int r = draw(10 * std::abs(trend));
  // With a trend of 3 the draw is 1 to 30 and the push 1 to 7; the 7 comes only from a 30.
  return (r / 5 + 1) * sign(trend);
}

int priceDrift(int companyPush, int marketPush) {
  const int sum = companyPush + marketPush;
  // Plain division would round a negative sum towards zero: -3 has to give -2, not -1.
  return sum >= 0 ? sum / 2 : -((1 - sum) / 2);
}

float drawNewPrice(float price, int companyTrend, int marketTrend, const RandomDraw& draw) {
  // A price of 20 gives step 6, so r runs from 1 to 13 and the move before drift from +6 to -6
  // eighths, or 0.75 either way.
  const int step = static_cast<int>(std::floor(price / 5.0f)) + 2;
  float q = price;
  for (int tries = 0; tries < kPriceDrawLimit; ++tries) {
    const int r = draw(2 * step + 1);
    const int companyPush = momentumPush(companyTrend, draw);
    const int marketPush = momentumPush(marketTrend, draw);
    const int drift = priceDrift(companyPush, marketPush);
    q = price + static_cast<float>(step + 1 - r + drift) * 0.125f;
    if (isCompanyPrice(q)) return q;
  }
  return withinCompanyPrices(q);
}

int decayedTrend(int trend, bool newHigh, bool newLow) {
  int t = trend - sign(trend);
  if (newHigh) t -= 1;
  if (newLow) t += 1;
  return t;
}

int nextSlot(int slot) { return slot >= kHistorySlots ? 1 : slot + 1; }

void advanceMarketDay(MaintRun& run) {
  Market& mk = run.market;
  const int marketTrend = mk.index.trend;
  const int marketNewsCount = mk.index.daysSinceNews;

  mk.header.lastMarketDay += 1;
  const int slot = nextSlot(static_cast<int>(mk.header.currentSlot));
  mk.header.currentSlot = static_cast<float>(slot);
  const std::size_t today = static_cast<std::size_t>(slot - 1);

  for (int c = mk.firstCompany(); c <= mk.lastCompany(); ++c) {
    CompanyRecord& co = mk.company(c);
    const int newsCount = co.daysSinceNews;
    const float q = drawNewPrice(co.price, co.trend, marketTrend, run.draw);
    // Taken before today's value is stored: the slot still holds the price of 60 days ago.
    float high = q;
    float low = q;
    for (float v : co.history) {
      high = std::max(high, v);
      low = std::min(low, v);
    }
    co.high60 = high;
    co.low60 = low;
    co.price = q;
    co.history[today] = q;
    // The high and low include q itself, so merely equalling the old high counts as a new one: a
    // trend of 3 then falls to 1.
    co.trend = toInt16(decayedTrend(co.trend, q == high, q == low));
    co.daysSinceNews = toInt16(co.daysSinceNews + 1);
    // Uses the count from before today's increment: at 10 days the chance is 9 in 200, at 0 or 1
    // there is none.
    if (run.draw(kNewsChanceRange) < newsCount) {
      const NewsItem item = companyNewsItem(run.draw);
      co.trend = toInt16(co.trend + item.effect);
      if (run.appendNews) run.appendNews(monthDayStamp(run.now) + " " + co.symbol() + item.text);
      co.daysSinceNews = 0;
      run.show("News Flash...");
    }
    saveCompany(mk, c);
    run.show(".");
  }
  saveHeader(mk);

  float sum = 0;
  float value = 0;
  for (const CompanyRecord& co : mk.companies) {
    sum += co.price;
    value += co.sharesOutstanding * co.price;
  }
  IndexRecord& ix = mk.index;
  ix.totalMarketValue = value;
  ix.price = sum;
  ix.history[today] = sum;
  saveIndex(mk);
  // Taken after today's value is stored, unlike the companies'.
  float high = sum;
  float low = sum;
  for (float v : ix.history) {
    high = std::max(high, v);
    low = std::min(low, v);
  }
  ix.high60 = high;
  ix.low60 = low;
  ix.trend = toInt16(decayedTrend(marketTrend, sum == high, sum == low));
  ix.daysSinceNews = toInt16(ix.daysSinceNews + 1);
  saveIndex(mk);
  if (run.draw(kNewsChanceRange) < marketNewsCount) {
    const NewsItem item = economicNewsItem(run.draw);
    ix.trend = toInt16(ix.trend + item.effect);
    if (run.appendNews) run.appendNews(monthDayStamp(run.now) + " " + item.text);
    ix.daysSinceNews = 0;
    run.show("News Flash...");
  }
  saveIndex(mk);
}
