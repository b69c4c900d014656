/*
 * Turns the program's words into one of three kinds of call: a configuration file, a drop file or
 * a local call. The shared parser splits the words by the option table of doorProgramInfo;
 * readDoorCommandLine then checks the values and afterwards the operands, whose meaning depends on
 * the options seen. Any error ends the reading with a line that carries the refusal text.
 */
#include "door/door_command_line.h"

#include "door/drop_files.h"

namespace {

constexpr const char* kDropFileOption = "-D";
constexpr const char* kNodeOption = "-N";
constexpr const char* kLocalOption = "-L";
constexpr const char* kSocketOption = "-S";
constexpr const char* kUtf8Option = "-UTF8";
constexpr long kHighestNumber = 999999;

// A whole number 0 ... kHighestNumber, or -1.
long wholeNumber(const std::string& text) {
  // Six digits at most keep the value within kHighestNumber and std::stol from overflowing: "0012"
  // gives 12, while "1234567", "-5" and an empty text give -1.
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stol(text);
}

std::string lastPart(const std::string& path) {
  // Both kinds of slash count, so C:\BBS\DOOR.SYS gives DOOR.SYS on any platform.
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

DoorCommandLine refused(const std::string& why) {
  // Starts from a fresh line, so values read before the error are dropped.
  DoorCommandLine line;
  line.refusal = why;
  return line;
}

}  // namespace

ProgramInfo doorProgramInfo(const std::string& programName, const std::string& version) {
  ProgramInfo info;
  info.name = programName;
  info.version = version;
  info.operands = "CONFIGFILE [/NETWORK]";
  info.maxOperands = 1000;
  info.helpLines = {
      "   or: " + programName + " [-UTF8] DROPFILE [NODE]",
      "   or: " + programName + " -D DROPFILE [-N NODE] [-S HANDLE] [-UTF8]",
      "   or: " + programName + " -L [-N NODE] [-UTF8]",
      "The game door, started by the BBS once per caller, in the market folder.",
      "CONFIGFILE names its configuration file (line 2: the drop file, DOOR.SYS,",
      "DOOR32.SYS or a 128-byte drop file; line 3: the BBS name). A DROPFILE path",
      "ending in DOOR.SYS or DOOR32.SYS may be given instead; the BBS name then comes",
      "from QXJORVO.CFG in the market folder when there is one.",
      "  -D DROPFILE   the drop file (DOOR.SYS, DOOR32.SYS or a 128-byte drop file)",
      "  -N NODE       the BBS's node number",
      "  -L            a local call at this console, without a drop file",
      "  -S HANDLE     the caller's line is the inherited socket HANDLE (also -SOCKET)",
      "  -UTF8         the caller's terminal shows UTF-8: screens are converted for it",
      "Options take any letter case, and a value also after '=' (-SOCKET=5).",
      "The data files are in the current directory. The caller's line is the drop",
      "file's socket, standard input and output, or the terminal device named by",
      "QXJORVO_COM1 / QXJORVO_COM2."};
  // The constant stands first in each list because readDoorCommandLine compares with that spelling
  // alone. The flag tells whether the option takes a value.
  info.options = {{{kDropFileOption, "-DROPFILE"}, true},
                  {{kNodeOption, "-NODE"}, true},
                  {{kLocalOption, "-LOCAL"}, false},
                  {{kSocketOption, "-SOCKET", "-HANDLE"}, true},
                  {{kUtf8Option}, false}};
  return info;
}

// Knows a drop file by its name alone, in any letter case; one with another name has to be given
// with -D.
bool isDropFileName(const std::string& path) {
  const std::string name = upperCased(lastPart(path));
  return name == "DOOR.SYS" || name == "DOOR32.SYS";
}

DoorCommandLine readDoorCommandLine(const std::vector<std::string>& words) {
  const ProgramArguments arguments = parseProgramArguments(doorProgramInfo("QXJORVO", ""), words);
  if (arguments.action == ArgumentsAction::refused) return refused(arguments.refusal);
  DoorCommandLine line;
  bool local = false;
  bool doorKit = false;
  for (const auto& [option, value] : arguments.options) {
    if (option == kUtf8Option) {
      // Leaves doorKit unset, so -UTF8 also goes with a configuration file.
      line.lineUtf8 = true;
      continue;
    }
    // From here on a configuration file name is no longer accepted: "-N 2 GAME.CFG" is refused for
    // its operand, while "-N 2 DOOR.SYS" is a drop file call.
    doorKit = true;
    if (option == kLocalOption) {
      local = true;
    } else if (option == kDropFileOption) {
      if (value.empty()) return refused("option -D needs a drop file");
      line.dropFilePath = value;
    } else if (option == kNodeOption) {
      const long node = wholeNumber(value);
      // Node 0 is refused because 0 in nodeNumber means that no node was given, as the operand
      // check below relies on.
      if (node < 1 || node > kHighestNumber) return refused("node '" + value + "' is not a node number");
      line.nodeNumber = static_cast<int>(node);
    } else if (option == kSocketOption) {
      const long handle = wholeNumber(value);
      // Descriptor 0 is allowed; a negative socketHandle means none was given.
      if (handle < 0) return refused("handle '" + value + "' is not a descriptor number");
      line.socketHandle = static_cast<int>(handle);
    }
  }
  std::vector<std::string> operands = arguments.operands;
  // A drop file's path as BBSes pass it: alone, or with the node after it.
  if (!operands.empty() && isDropFileName(operands[0]) && line.dropFilePath.empty() && !local) {
    line.dropFilePath = operands[0];
    operands.erase(operands.begin());
    // A node from -N is not replaced: "DOOR.SYS 3" gives node 3, but "-N 2 DOOR.SYS 3" leaves the
    // 3 over and is refused, as is "DOOR.SYS 0".
    if (!operands.empty() && line.nodeNumber == 0 && wholeNumber(operands[0]) >= 1) {
      line.nodeNumber = static_cast<int>(wholeNumber(operands[0]));
      operands.erase(operands.begin());
    }
    if (!operands.empty()) return refused("unexpected argument '" + operands[0] + "'");
    line.form = DoorCommandForm::dropFile;
    return line;
  }
  if (!doorKit) {
    // The form keeps its default and the words pass on unchecked, even when there are none.
    line.configurationWords = operands;
    return line;
  }
  if (!operands.empty()) return refused("unexpected argument '" + operands[0] + "'");
  if (local) {
    if (!line.dropFilePath.empty()) return refused("-L is a call without a drop file: -D does not go with it");
    if (line.socketHandle >= 0) return refused("-L is a call at this console: -S does not go with it");
    line.form = DoorCommandForm::localCall;
    return line;
  }
  // Reached with -N or -S alone, which do not say where the caller's details come from.
  if (line.dropFilePath.empty()) return refused("no drop file named (-D DROPFILE, or -L for a local call)");
  line.form = DoorCommandForm::dropFile;
  return line;
}
