#include "game/rules/option_pricing.h"

#include <gtest/gtest.h>

namespace option_pricing_test {

struct PremiumCase {
  float strike;
  int trend;
  int days;
  float call;
  float put;
};

TEST(OptionPricing, PremiumsOfAThirtyFiveDollarStock) {
  const PremiumCase cases[] = {
      {30, 0, 60, 7.125f, 0.625f},  {35, 0, 60, 2.125f, 2.125f}, {40, 0, 60, 0.875f, 7.5f},
      {50, 0, 60, 0.375f, 18.125f}, {30, 2, 60, 7.375f, 0.125f}, {40, -3, 20, 0.125f, 6.125f},
      {35, 0, 10, 0.25f, 0.25f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "K " << c.strike << " T " << c.trend << " D " << c.days);
    EXPECT_EQ(callPremium(35, c.strike, c.days, c.trend), c.call);
    EXPECT_EQ(putPremium(35, c.strike, c.days, c.trend), c.put);
  }
}

TEST(OptionPricing, TrendMovesCallsAndPutsApart) {
  EXPECT_LT(callPremium(35, 30, 60, -4), callPremium(35, 30, 60, 0));
  EXPECT_GT(putPremium(35, 40, 60, -4), putPremium(35, 40, 60, 0));
  EXPECT_GT(callPremium(35, 40, 60, 4), callPremium(35, 40, 60, 0));
  EXPECT_LT(putPremium(35, 30, 60, 4), putPremium(35, 30, 60, 0));
}

TEST(OptionPricing, InTheMoneyIsNotRaisedToAnEighth) {
  // A strongly falling stock's call in the money can be quoted below an eighth over its value.
  EXPECT_EQ(callPremium(30.5f, 30, 1, -20), 0.5f - 20 * 0.125f);
  // Past the 15th (D negative) the formula runs unchanged; its fallback can then be nothing.
  EXPECT_EQ(callPremium(35, 44, -5, 0), 0.0f);
}

TEST(OptionSeries, OptionableFromTwentyDollars) {
  EXPECT_FALSE(isOptionable(19.875f));
  EXPECT_TRUE(isOptionable(20));
  EXPECT_EQ(offeredStrikes(20), (std::array<int, 3>{20, 30, 40}));
  EXPECT_EQ(offeredStrikes(25.5f), (std::array<int, 3>{20, 30, 40}));
  EXPECT_EQ(offeredStrikes(139.875f), (std::array<int, 3>{130, 140, 150}));
}

struct OfferCase {
  int month, day;
  std::array<int, 3> months;
};

TEST(OptionSeries, MonthsOfferedTurnOnTheFifteenth) {
  const OfferCase cases[] = {
      {3, 14, {3, 4, 5}}, {3, 15, {4, 5, 6}}, {11, 20, {12, 1, 2}}, {12, 14, {12, 1, 2}},
      {12, 15, {1, 2, 3}}, {10, 15, {11, 12, 1}}, {1, 1, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.month << "-" << c.day);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(offeredExpiry(k, c.month, c.day), c.months[k - 1]);
  }
  EXPECT_EQ(monthName(1), "JAN");
  EXPECT_EQ(monthName(12), "DEC");
  EXPECT_EQ(monthName(0), "");
  EXPECT_EQ(monthName(13), "");
}

struct DaysCase {
  int expiry, month, day, year;
  int days;
};

TEST(OptionSeries, DaysToTheFifteenth) {
  const DaysCase cases[] = {
      {3, 3, 10, 2027, 5},     // non-leap March
      {3, 3, 15, 2027, 0},     // expiry day
      {3, 3, 20, 2027, -5},    // not yet removed by maintenance
      {1, 11, 20, 2027, 56},   // into next (non-leap) year: 15 + 365 - (20 + 304)
      {1, 11, 20, 2028, 56},   // a leap year's extra day lies behind both dates
      {1, 2, 20, 2028, 330},   // ... but ahead of 20 February
      {3, 11, 20, 2027, 116},  // next year 2028 is leap: its March has one more day before it
      {3, 2, 20, 2028, 24},    // leap February has 29 days
      {3, 2, 20, 2027, 23},
      {2, 2, 1, 2028, 14},     // the leap day comes after the 15th of February
      {4, 3, 14, 28, 32},      // two-digit years work the same
      {2, 3, 14, 2027, 338},   // a passed month is next year's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.expiry << " from " << c.month << "-" << c.day << "-" << c.year);
    EXPECT_EQ(daysToExpiry(c.expiry, c.month, c.day, c.year), c.days);
  }
}

TEST(OptionSeries, HeldSeriesPricedByKind) {
  CompanyRecord company;
  company.price = 35;
  company.trend = 2;
  OptionPosition holding;
  holding.company = 3;
  holding.strike = 30;
  holding.expiryMonth = 5;
  ClockReading today;
  today.year = 2027;
  today.month = 3;
  today.day = 16;  // 60 days to 15 May
  holding.kind = "CA";
  EXPECT_EQ(seriesPremium(company, holding, today), 7.375f);
  holding.kind = "PU";
  EXPECT_EQ(seriesPremium(company, holding, today), 0.125f);
}

}  // namespace option_pricing_test
