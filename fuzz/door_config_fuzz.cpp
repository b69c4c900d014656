// The door's command line and its three-line configuration file. The input
// is both: the command line is its first line, the file the whole of it.

#include <cstdint>
#include <string>

#include "door/start_up.h"
#include "fuzz/fuzz_support.h"
#include "platform/failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  enterFuzzMarketFolder();
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)configFileName(text.substr(0, text.find('\n')));
  writeWholeFile("QXJORVO.CFG", data, size);
  DoorSession s;
  try {
    readConfiguration(s, "QXJORVO.CFG");
  } catch (const Failure&) {
  }
  return 0;
}
