/*
 * Decides which prices a company may have and puts the limits into words. The tests, the clamp and
 * the range texts use the same constants, so a changed limit shows in all of them.
 */
#include "market/price_rule.h"

#include <algorithm>


// 32749.875 has the tens 32740, and 20 more is 32760, within 32767.
static_assert((static_cast<int>(kHighestCompanyPrice) / kStrikeStep) * kStrikeStep + kHighestStrikeAbove <= INT16_MAX,
              "the strikes offered on the highest price must fit their 16 bits");
// 32750 would give 32770.
static_assert((static_cast<int>(kHighestCompanyPrice + 0.125f) / kStrikeStep) * kStrikeStep + kHighestStrikeAbove >
                  INT16_MAX,
              "an eighth more would not fit: the highest price is the last one that does");

bool isCompanyPrice(float price) { return price >= kLowestCompanyPrice && price <= kHighestCompanyPrice; }

bool isStartingPrice(float price) { return price >= kLowestStartingPrice && price <= kHighestCompanyPrice; }

float withinCompanyPrices(float price) {
  // Written as a negation so that not-a-number, which fails every comparison, also becomes the
  // lowest price.
  if (!(price >= kLowestCompanyPrice)) return kLowestCompanyPrice;
  return std::min(price, kHighestCompanyPrice);
}

std::string plainPriceText(float price) {
  std::string t = std::to_string(static_cast<double>(price));
  // Six decimals come in: 0.750000 becomes 0.75, and 10.000000 becomes "10." and then "10", as the
  // point stops the erasing.
  t.erase(t.find_last_not_of('0') + 1);
  if (t.back() == '.') t.pop_back();
  return t;
}

std::string companyPriceRangeText() {
  return plainPriceText(kLowestCompanyPrice) + " ... " + plainPriceText(kHighestCompanyPrice);
}

std::string startingPriceRangeText() {
  return plainPriceText(kLowestStartingPrice) + " ... " + plainPriceText(kHighestCompanyPrice);
}
