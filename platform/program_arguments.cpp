#include "platform/program_arguments.h"

#include <unistd.h>

#include <string_view>

namespace {

// Longest name a Linux folder takes, less the letter a colour bulletin adds.
constexpr std::size_t kLongestPlainName = 254;

void writeText(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t put = write(fd, text.data(), text.size());
    if (put <= 0) return;  // nobody reads it; the exit status still says it
    text.remove_prefix(static_cast<std::size_t>(put));
  }
}

std::string usageLine(const ProgramInfo& info) {
  return "Usage: " + info.name + " [--help] [--version]" + (info.operands.empty() ? "" : " " + info.operands) + "\n";
}

}  // namespace

ProgramArguments refuseArgument(const ProgramInfo& info, const std::string& why) {
  writeText(STDERR_FILENO, info.name + ": " + why + "\n" + usageLine(info));
  ProgramArguments a;
  a.action = ArgumentsAction::refused;
  a.exitStatus = kUsageExitStatus;
  return a;
}

ProgramArguments readProgramArguments(const ProgramInfo& info, const std::vector<std::string>& args) {
  ProgramArguments result;
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::string text = usageLine(info);
      for (const std::string& line : info.helpLines) text += line + "\n";
      text += "  --help     show this help and exit\n  --version  show the version and exit\n";
      writeText(STDOUT_FILENO, text);
      result.action = ArgumentsAction::answered;
      return result;
    }
    if (arg == "--version") {
      writeText(STDOUT_FILENO, info.name + " " + info.version + "\n");
      result.action = ArgumentsAction::answered;
      return result;
    }
  }
  for (const std::string& arg : args) {
    if (!arg.empty() && arg[0] == '-') return refuseArgument(info, "unknown option '" + arg + "'");
    if (result.operands.size() == info.maxOperands) return refuseArgument(info, "unexpected argument '" + arg + "'");
    result.operands.push_back(arg);
  }
  return result;
}

bool isPlainFileName(const std::string& name) {
  return !name.empty() && name.size() <= kLongestPlainName && name != "." && name != ".." && name[0] != '-' &&
         name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}
