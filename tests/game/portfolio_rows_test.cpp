/*
 * Checks how a held position becomes a portfolio row. portfolioRowValues works out value, cost,
 * return and days from a position, a price and a day, and portfolioRow turns those values into
 * seven coloured pieces of text. Value and cost include a 3% commission, so the sign of the share
 * count decides between the factors 0.97 and 1.03.
 */
#include "game/info/portfolio.h"

#include <cmath>

#include <gtest/gtest.h>

namespace portfolio_rows_test {

// A negative share count makes a short position. The count is narrowed to 16 bits, so it has to
// stay within -32768 to 32767.
SharePosition position(int shares, float averagePrice, int tradeDay) {
  SharePosition p;
  p.trader = 2;
  p.company = 3;
  p.shares = static_cast<std::int16_t>(shares);
  p.tradeDay = static_cast<std::int16_t>(tradeDay);
  p.averagePrice = averagePrice;
  return p;
}

TEST(PortfolioRows, LongValueCostAndReturn) {
  PortfolioRowValues v = portfolioRowValues(position(200, 10, 100), 12, 110);
  EXPECT_FLOAT_EQ(v.value, 2328);  // 200 * 12 * 0.97
  EXPECT_FLOAT_EQ(v.cost, 2060);   // 200 * 10 * 1.03
  EXPECT_FLOAT_EQ(v.returnPercent, (2328.0f - 2060.0f) * 100 / 2060.0f);
  EXPECT_EQ(v.days, 10);
}

TEST(PortfolioRows, ShortBoughtBackCheaperShowsAPositiveReturn) {
  PortfolioRowValues v = portfolioRowValues(position(-300, 10, 100), 8, 105);
  EXPECT_FLOAT_EQ(v.value, -2472);  // -300 * 8 * 1.03
  EXPECT_FLOAT_EQ(v.cost, -2910);   // -300 * 10 * 0.97
  EXPECT_GT(v.returnPercent, 0);
  // A short divides by its value where a long divides by its cost: -438 * 100 / -2472 is about
  // 17.72.
  EXPECT_FLOAT_EQ(v.returnPercent, (-2910.0f + 2472.0f) * 100 / -2472.0f);
}

TEST(PortfolioRows, WholeValuesRoundDown) {
  // 100 * 10.125 * 0.97 = 982.125 -> 982; short: -100 * 10.125 * 1.03 = -1042.875 -> -1043.
  EXPECT_FLOAT_EQ(portfolioRowValues(position(100, 1, 0), 10.125f, 0).value, 982);
  EXPECT_FLOAT_EQ(portfolioRowValues(position(-100, 1, 0), 10.125f, 0).value, -1043);
}

TEST(PortfolioRows, ZeroDivisorShowsZeroReturn) {
  // A long bought at 0 has cost 0 and a short priced at 0 has value 0. Each is the divisor of its
  // kind, and the return is then 0 instead of an infinity or NaN.
  PortfolioRowValues longFree = portfolioRowValues(position(100, 0, 0), 5, 0);
  EXPECT_FLOAT_EQ(longFree.cost, 0);
  EXPECT_FLOAT_EQ(longFree.returnPercent, 0);
  PortfolioRowValues shortWorthless = portfolioRowValues(position(-100, 5, 0), 0, 0);
  EXPECT_FLOAT_EQ(shortWorthless.value, 0);
  EXPECT_FLOAT_EQ(shortWorthless.returnPercent, 0);
  EXPECT_EQ(portfolioRow("ABC", position(-100, 5, 0), shortWorthless).back().text, "    0.00");
}

TEST(PortfolioRows, ColumnsOfALongAndAShortRow) {
  SharePosition p = position(200, 10, 100);
  Pieces row = portfolioRow("ABC", p, portfolioRowValues(p, 12, 110));
  // The return of 13.0097 is cut to 13.00, not rounded up to 13.01.
  EXPECT_EQ(joinedText(row),
            "   ABC      200      12.00      2328       2060      10      13.00");
  const int colours[] = {3, 4, 7, 2, 4, 3, 7};
  ASSERT_EQ(row.size(), 7u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(row[i].colour, colours[i]) << i;

  SharePosition s = position(-300, 10, 100);
  Pieces shortRow = portfolioRow("XYZ", s, portfolioRowValues(s, 8, 105));
  std::string text = joinedText(shortRow);
  // Shares, value and cost of a short are printed without their minus signs.
  EXPECT_EQ(text.substr(0, 36), "   XYZ      300       8.00      2472");
  EXPECT_EQ(text.substr(36, 11), "       2910");
  EXPECT_EQ(text.substr(52, 3), "  5");
  EXPECT_EQ(text.size(), 66u);
}

TEST(PortfolioRows, DaysKeepTheirRightmostThreeDigits) {
  SharePosition p = position(100, 10, 0);
  std::string text = joinedText(portfolioRow("ABC", p, portfolioRowValues(p, 10, 1234)));
  EXPECT_EQ(text.substr(52, 3), "234");
}

}  // namespace portfolio_rows_test
