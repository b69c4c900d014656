// The drop files and the command line as a BBS (or anyone) may write them:
// DOOR.SYS and DOOR32.SYS text, the 128-byte binary record, the
// configuration file's name and the door's command line in its other forms.

#include <cstdint>
#include <string>
#include <vector>

#include "door/door_command_line.h"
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
  for (bool alias : {false, true}) {
    DoorSession d;
    d.traderIsAlias = alias;
    try {
      takeDoor32Sys(d, bytes);
    } catch (const Failure&) {
    }
    if (d.fullName.size() != kFullNameLength && !d.fullName.empty()) __builtin_trap();
  }
  try {
    takeBinaryDropFile(s, bytes);
  } catch (const Failure&) {
  }
  (void)configFileName(bytes);
  // The bytes as command-line words, split at NUL as the system splits them.
  std::vector<std::string> words;
  std::size_t at = 0;
  for (std::size_t end; (end = bytes.find('\0', at)) != std::string::npos; at = end + 1) words.push_back(bytes.substr(at, end - at));
  words.push_back(bytes.substr(at));
  const DoorCommandLine line = readDoorCommandLine(words);
  if (line.refusal.empty() && line.form != DoorCommandForm::configurationFile && line.socketHandle < -1) __builtin_trap();
  (void)doorSysComPort(bytes);
  return 0;
}
