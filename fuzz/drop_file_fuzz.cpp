// The drop files and the command line as a BBS (or anyone) may write them:
// DOOR.SYS text, the 128-byte binary record, the configuration file's name.

#include <cstdint>
#include <string>

#include "door/drop_files.h"
#include "door/start_up.h"
#include "platform/failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  DoorSession s;
  try {
    takeDoorSys(s, bytes);
  } catch (const Failure&) {
    // short files and minutes beyond a whole number are failures of their own
  }
  try {
    takeBinaryDropFile(s, bytes);
  } catch (const Failure&) {
  }
  (void)configFileName(bytes);
  return 0;
}
