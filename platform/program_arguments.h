#pragma once
// The command line of the programs: --help and --version answer and end the
// program before it touches anything; any other argument starting with '-'
// that is not one of the program's own options is refused, as are more
// operands than it takes.

#include <string>
#include <utility>
#include <vector>

// An option of the program's own, in door kits' manner: any letter case, a
// value as the next argument or after "=" ("-D FILE", "-SOCKET=5").
struct ProgramOption {
  std::vector<std::string> spellings;  // "-D", "-DROPFILE"; the first one names it
  bool takesValue = false;
};

struct ProgramInfo {
  std::string name;                  // "QXMAINT"
  std::string version;               // shown by --version
  std::string operands;              // the usage line's operands: "[BULLETIN]", or empty
  std::size_t maxOperands = 0;
  std::vector<std::string> helpLines;  // what the program does, after the usage line
  std::vector<ProgramOption> options;  // none: every argument starting with '-' but --help and --version is refused
};

enum class ArgumentsAction { run, answered, refused };

struct ProgramArguments {
  ArgumentsAction action = ArgumentsAction::run;
  int exitStatus = 0;                // for answered (0) and refused (2)
  std::vector<std::string> operands;
  std::vector<std::pair<std::string, std::string>> options;  // first spelling and value, in the given order
  std::string refusal;               // why, when refused
};

constexpr int kUsageExitStatus = 2;

// Reads `args` (without the program name); help and version go to standard
// output, a refusal and the usage line to standard error.
ProgramArguments readProgramArguments(const ProgramInfo& info, const std::vector<std::string>& args);
// The same without a word written: answered for --help and --version, refused with its refusal.
ProgramArguments parseProgramArguments(const ProgramInfo& info, const std::vector<std::string>& args);

// Refuses an operand after reading: prints "NAME: why", the usage line, and gives exit status 2.
ProgramArguments refuseArgument(const ProgramInfo& info, const std::string& why);

// A name for a file in the current folder: not empty, no folder part, not "."
// or "..", not starting with '-', short enough to take a one-letter suffix.
bool isPlainFileName(const std::string& name);
