#pragma once
// The door program's own options, answered before the door starts: --help and
// --version print and end with 0 without touching the market; a missing
// configuration name or an unknown option starting with "-" is refused with a
// usage line on standard error and 2. Anything else is the door's command
// line (a configuration file name and an optional /NETWORK switch).

#include <optional>
#include <string>

struct DoorArguments {
  std::optional<int> exitStatus;  // set: end with it, the text below printed
  std::string standardOutput;
  std::string standardError;
};

DoorArguments examineDoorArguments(int argc, char** argv, const std::string& programTitle,
                                   const std::string& versionText);
