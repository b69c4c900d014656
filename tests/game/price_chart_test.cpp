/*
 * Checks the price chart in two stages. chartScale takes a ring of 60 daily prices and today's
 * slot and gives the low, high and step of the scale; chartBarLength and chartRow then use that
 * scale to draw one day's price. Slots count from 1, so slot n is element n - 1 of the history.
 */
#include "game/info/history.h"

#include <gtest/gtest.h>

namespace price_chart_test {

PriceHistory flatHistory(float price) {
  PriceHistory h;
  h.fill(price);
  return h;
}

TEST(ChartScale, StepFollowsTheRangeOverSixteenDays) {
  struct Case {
    float low, high;
    float step;
  } cases[] = {
      {10, 10, 0.125f},   // all equal: range 1
      {10, 16.5f, 0.125f}, // range exactly 7.5 stays at an eighth
      {10, 16.625f, 0.25f},
      {10, 20, 0.25f},    // range 11
      {10, 24, 0.25f},    // range exactly 15
      {10, 24.125f, 0.5f},
      {10, 39, 0.5f},     // range exactly 30
      {10, 39.125f, 1},
  };
  for (const Case& c : cases) {
    PriceHistory h = flatHistory(c.low);
    h[59 - 7] = c.high;  // slot 53, seven days before today in slot 60
    ChartScale scale = chartScale(h, 60);
    // Half a unit is added at each end, so the range is high - low + 1: prices 10 and 16.5 give
    // 7.5, while 16.625 gives 7.625 and needs the next step.
    EXPECT_FLOAT_EQ(scale.low, c.low - 0.5f) << c.high;
    EXPECT_FLOAT_EQ(scale.high, c.high + 0.5f) << c.high;
    EXPECT_FLOAT_EQ(scale.step, c.step) << c.high;
  }
}

TEST(ChartScale, FlatPricesGiveBarsOfFour) {
  PriceHistory h = flatHistory(25);
  ChartScale scale = chartScale(h, 60);
  // The low end is 24.5 and the step an eighth, so the bar is 0.5 / 0.125 = 4 long.
  EXPECT_EQ(chartBarLength(25, scale), 4);
}

TEST(ChartScale, TenToTwentyGivesTheHighestBarFortyTwo) {
  PriceHistory h = flatHistory(10);
  h[59] = 20;
  ChartScale scale = chartScale(h, 60);
  // The scale starts at 9.5 with a step of 0.25: 10.5 / 0.25 = 42 for the top price and 0.5 / 0.25
  // = 2 for the lowest.
  EXPECT_EQ(chartBarLength(20, scale), 42);
  EXPECT_EQ(chartBarLength(10, scale), 2);
}

TEST(ChartScale, WideRangeBarIsAsLongAsTheRange) {
  PriceHistory h = flatHistory(10);
  h[59] = 100;
  ChartScale scale = chartScale(h, 60);
  EXPECT_FLOAT_EQ(scale.step, 1);
  // Range 91 (9.5 ... 100.5): the top price is 90 steps up; nothing limits the bar.
  EXPECT_EQ(chartBarLength(100, scale), 90);
  // The row is an 18-character label, the bar, one blank and the six characters of 100.00.
  EXPECT_EQ(joinedText(chartRow(1, 100, scale)).size(), 18u + 90 + 1 + 6);
}

TEST(ChartScale, WrapsFromSlotOneToSixtyAndIncludesTheSixteenthDay) {
  PriceHistory h = flatHistory(50);
  // With today in slot 3 the scale covers slots 3, 2, 1, 60 ... 48.
  h[48 - 1] = 10;  // slot 48: widens the scale although no row shows it
  h[47 - 1] = 0;   // slot 47: outside the scale
  ChartScale scale = chartScale(h, 3);
  EXPECT_FLOAT_EQ(scale.low, 9.5f);
  EXPECT_FLOAT_EQ(scale.high, 50.5f);
  // The range is 41, above 30, so the step is 1.
  EXPECT_FLOAT_EQ(scale.step, 1);
}

TEST(ChartRows, ShadesRepeatDarkLightMedium) {
  const unsigned char expected[] = {178, 176, 177, 178, 176, 177, 178};
  // The cast matters where char is signed: there 178 would compare as a negative number.
  for (int row = 1; row <= 7; ++row)
    EXPECT_EQ(static_cast<unsigned char>(chartShade(row)), expected[row - 1]) << row;
}

TEST(ChartRows, LabelsKeepTheirRightmostEighteenCharacters) {
  EXPECT_EQ(chartRowLabel(1), "   Today's Quote  ");
  EXPECT_EQ(chartRowLabel(2), "      2 days ago  ");
  EXPECT_EQ(chartRowLabel(15), "     15 days ago  ");
  for (int row = 1; row <= 15; ++row) EXPECT_EQ(chartRowLabel(row).size(), 18u);
}

TEST(ChartRows, RowIsLabelBarBlankAndPriceInTheirColours) {
  ChartScale scale{9.5f, 10.5f, 0.125f};
  Pieces row = chartRow(2, 10.25f, scale);
  ASSERT_EQ(row.size(), 3u);
  EXPECT_EQ(row[0].text, "      2 days ago  ");
  EXPECT_EQ(row[0].colour, 0);
  // (10.25 - 9.5) / 0.125 gives six bar characters.
  EXPECT_EQ(row[1].text, std::string(6, static_cast<char>(176)) + " ");
  EXPECT_EQ(row[1].colour, 2);
  EXPECT_EQ(row[2].text, "10.25");
  EXPECT_EQ(row[2].colour, 3);
}

}  // namespace price_chart_test
