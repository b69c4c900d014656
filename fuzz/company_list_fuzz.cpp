// The company list QXSETUP.ini, whatever a sysop or an editor left in it, and
// the price walk of the first entries it accepts.

#include <cstdint>
#include <string_view>

#include "platform/random.h"
#include "setup/company_list.h"
#include "setup/price_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const CompanyList list = parseCompanyList(std::string_view(reinterpret_cast<const char*>(data), size));
  if (list.companies.size() > static_cast<std::size_t>(kMaxCompanies)) __builtin_trap();
  std::uint64_t state = size;
  const RandomDraw draw = [&](int n) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return n < 1 ? 1 : static_cast<int>((state >> 33) % static_cast<std::uint64_t>(n)) + 1;
  };
  for (std::size_t i = 0; i < list.companies.size() && i < 2; ++i) {
    const WalkedHistory h = walkPrices(list.companies[i].price, draw);
    for (float p : h.slots) {
      if (!(p >= 0.75f)) __builtin_trap();
    }
  }
  return 0;
}
