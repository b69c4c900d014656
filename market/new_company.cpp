/*
 * Builds the record of a company that joins the market. newCompany walks sixty days of prices and
 * lays them round the history ring; companyWithHistory then takes price, high and low from the
 * finished ring, so the three agree with it.
 */
#include "market/new_company.h"

#include <algorithm>

#include "market/price_walk.h"

CompanyRecord companyWithHistory(const std::string& nameField, const PriceHistory& history, int todaySlot) {
  CompanyRecord co;
  co.nameField = nameField;
  co.history = history;
  // Slots count from 1, the array from 0: todaySlot must lie in 1 ... 60.
  co.price = history[static_cast<std::size_t>(todaySlot - 1)];
  co.high60 = *std::max_element(history.begin(), history.end());
  co.low60 = *std::min_element(history.begin(), history.end());
  co.daysSinceNews = kNewCompanyDaysSinceNews;
  return co;
}

CompanyRecord newCompany(const std::string& nameField, float startPrice, int todaySlot, const RandomDraw& draw) {
  const WalkedHistory walk = walkPrices(startPrice, draw);
  PriceHistory history{};
  // Day k of the walk (60 = today) goes into the slot k days after today's, counting round the ring.
  for (int k = 1; k <= kHistorySlots; ++k) {
    // With today in slot 10, k = 60 gives index 69 % 60 = 9, slot 10 itself, and k = 1 gives index
    // 10, slot 11, the oldest day.
    const auto slot = static_cast<std::size_t>((todaySlot + k - 1) % kHistorySlots);
    history[slot] = walk.slots[static_cast<std::size_t>(k - 1)];
  }
  return companyWithHistory(nameField, history, todaySlot);
}
