/*
 * Sorts out a command line in three passes, and the first one that finds something to answer sets
 * the exit status and text. When none does, exitStatus stays unset and the door may start. Nothing
 * is printed here: the texts go back to the caller.
 */
#include "door/door_arguments.h"

#include <string_view>

namespace {

constexpr int kUsageStatus = 2;

// The last part of the path: /bbs/QXJORVO gives QXJORVO. A null or empty path falls back to the
// fixed name.
std::string programName(const char* path) {
  std::string_view name = path != nullptr && *path != '\0' ? path : "QXJORVO";
  std::size_t slash = name.rfind('/');
  return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

std::string usageLine(const std::string& name) { return "Usage: " + name + " CONFIGFILE [/NETWORK]\n"; }

}  // namespace

DoorArguments examineDoorArguments(int argc, char** argv, const std::string& programTitle,
                                   const std::string& versionText) {
  const std::string name = programName(argc > 0 ? argv[0] : nullptr);
  DoorArguments result;
  // This pass comes first so that a request for help or the version wins over errors elsewhere:
  // "-x --help" prints the help.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      result.exitStatus = 0;
      result.standardOutput =
          usageLine(name) + programTitle + " " + versionText +
          ", the game door: started by the BBS once per caller.\n"
          "CONFIGFILE names the door's configuration file (line 2: the drop file,\n"
          "DOOR.SYS or a 128-byte drop file; line 3: the BBS name). The data files are\n"
          "in the current directory. The caller's line is standard input and output,\n"
          "or the device named by QXJORVO_COM1 / QXJORVO_COM2.\n"
          "  --help     this text\n"
          "  --version  the version\n";
      return result;
    }
    if (argument == "--version") {
      result.exitStatus = 0;
      result.standardOutput = programTitle + " " + versionText + "\n";
      return result;
    }
  }
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != '-') continue;
    result.exitStatus = kUsageStatus;
    result.standardError = name + ": unknown option " + argv[i] + "\n" + usageLine(name);
    return result;
  }
  bool named = false;
  // An argument that is empty or all blanks does not count as a name.
  for (int i = 1; i < argc; ++i) named = named || std::string_view(argv[i]).find_first_not_of(' ') != std::string_view::npos;
  if (!named) {
    result.exitStatus = kUsageStatus;
    result.standardError = name + ": no configuration file named\n" + usageLine(name);
  }
  return result;
}
