// A new company, as setup lists one in a new market and the editor in a
// running one: its walked 60 days placed round the ring so that the last
// is today's.

#include "market/new_company.h"

#include <gtest/gtest.h>

#include "market/price_walk.h"

namespace new_company_test {

// The same draws for the walk and the company: each day moves by the next of a few.
RandomDraw repeatingDraw() {
  auto n = std::make_shared<int>(0);
  return [n](int range) { return 1 + (++*n * 7) % range; };
}

TEST(NewCompany, TheWalkEndsInTodaysSlotAndBeginsInTheOneAfterIt) {
  const WalkedHistory walk = walkPrices(20.0f, repeatingDraw());
  for (int today : {60, 1, 17, 59}) {
    SCOPED_TRACE(today);
    const CompanyRecord co = newCompany("NEW New Company", 20.0f, today, repeatingDraw());
    for (int day = 1; day <= kHistorySlots; ++day) {
      const int slot = (today + day - 1) % kHistorySlots + 1;
      ASSERT_EQ(co.history[static_cast<std::size_t>(slot - 1)], walk.slots[static_cast<std::size_t>(day - 1)])
          << "day " << day;
    }
    EXPECT_EQ(co.price, walk.slots[kHistorySlots - 1]);
    EXPECT_EQ(co.high60, walk.high);
    EXPECT_EQ(co.low60, walk.low);
    EXPECT_EQ(co.nameField, "NEW New Company");
    EXPECT_EQ(co.sharesOutstanding, 0.0f);
    EXPECT_EQ(co.trend, 0);
    EXPECT_EQ(co.daysSinceNews, kNewCompanyDaysSinceNews);
  }
}

TEST(NewCompany, AHistoryGivenWholeTakesItsPriceFromTodaysSlot) {
  PriceHistory history{};
  for (int k = 0; k < kHistorySlots; ++k) history[static_cast<std::size_t>(k)] = 10.0f + 0.125f * static_cast<float>(k);
  history[40] = 3.5f;
  const CompanyRecord co = companyWithHistory("ABC Abc", history, 7);
  EXPECT_EQ(co.price, history[6]);
  EXPECT_EQ(co.high60, history[59]);
  EXPECT_EQ(co.low60, 3.5f);
  EXPECT_EQ(co.history, history);
}

}  // namespace new_company_test
