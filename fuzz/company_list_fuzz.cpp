// The company list QXSETUP.ini, whatever a sysop or an editor left in it, and
// the price walk of the first entries it accepts.

#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "setup/company_list.h"
#include "market/price_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const CompanyList list = parseCompanyList(std::string_view(reinterpret_cast<const char*>(data), size));
  if (list.companies.size() > static_cast<std::size_t>(kMostCompanies)) __builtin_trap();
  const RandomDraw draw = repeatableDraw(size);
  for (std::size_t i = 0; i < list.companies.size() && i < 2; ++i) {
    const WalkedHistory h = walkPrices(list.companies[i].price, draw);
    for (float p : h.slots) {
      if (!(p >= 0.75f)) __builtin_trap();
    }
  }
  return 0;
}
