// The numeric value of a typed text, and the number texts of whatever value
// comes out of it or of the input's first four bytes taken as a float.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "door/number_text.h"

namespace {

void showEveryWay(float v) {
  (void)numberText(v);
  for (int width : {0, 8, 108, 130}) {
    for (int decimals = 1; decimals <= 3; ++decimals) (void)formatFixed(v, decimals, width);
    (void)formatWhole(v, width);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double value = numericValue(text);
  if (std::isfinite(value) && std::fabs(value) <= 3.4e38) showEveryWay(static_cast<float>(value));
  if (size >= 4) {
    float bits;
    std::memcpy(&bits, data, 4);
    showEveryWay(bits);
  }
  return 0;
}
