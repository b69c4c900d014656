// The switch marker QXSWITCH.mrk, whatever a crash or a stranger left in its
// place: it is accepted only naming each of the seven data files once.

#include <strings.h>

#include <cstdint>
#include <string>
#include <vector>

#include "market/market.h"
#include "market/market_switch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> names;
  try {
    names = decodeSwitchMarker(Bytes(data, data + size), kSwitchMarkerFileName);
  } catch (const Failure& f) {
    if (f.kind != FailureKind::damaged) __builtin_trap();
    return 0;
  }
  if (names.size() != std::size(kDataFileNames)) __builtin_trap();
  for (std::size_t k = 0; k < names.size(); ++k) {
    bool known = false;
    for (const char* name : kDataFileNames) known = known || strcasecmp(name, names[k].c_str()) == 0;
    if (!known || names[k].find('/') != std::string::npos) __builtin_trap();
  }
  return 0;
}
