/*
 * Sorts a command line into options and operands as a ProgramInfo describes them, and answers or
 * refuses it. parseProgramArguments decides without writing; readProgramArguments calls it first
 * and then prints what the decision asks for. The outcome travels back as a ProgramArguments
 * value, so ending the program with its exit status is left to the caller. refuseArgument serves
 * both readProgramArguments and a caller that finds fault with an operand later.
 */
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

std::string upperCasedAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// `upperSpelling` must already be in capitals, since only the table's side is converted here.
const ProgramOption* findOption(const ProgramInfo& info, const std::string& upperSpelling) {
  for (const ProgramOption& option : info.options) {
    for (const std::string& spelling : option.spellings) {
      if (upperCasedAscii(spelling) == upperSpelling) return &option;
    }
  }
  return nullptr;
}

}  // namespace

ProgramArguments refuseArgument(const ProgramInfo& info, const std::string& why) {
  writeText(STDERR_FILENO, info.name + ": " + why + "\n" + usageLine(info));
  ProgramArguments a;
  a.action = ArgumentsAction::refused;
  a.exitStatus = kUsageExitStatus;
  a.refusal = why;
  return a;
}

ProgramArguments parseProgramArguments(const ProgramInfo& info, const std::vector<std::string>& args) {
  ProgramArguments result;
  // This scan comes before any other check, so help is answered even beside an unknown option, or
  // where it stands as an option's value, as in "-D --help".
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h" || arg == "--version") {
      result.action = ArgumentsAction::answered;
      return result;
    }
  }
  auto refused = [&result](const std::string& why) {
    result.action = ArgumentsAction::refused;
    result.exitStatus = kUsageExitStatus;
    result.refusal = why;
    return result;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!arg.empty() && arg[0] == '-') {
      // Without '=' the position is npos and substr takes the whole argument. "-socket=5" is
      // looked up as "-SOCKET" with the value "5"; only the first '=' splits, so a value may hold
      // more of them.
      const std::size_t equals = arg.find('=');
      const std::string spelled = upperCasedAscii(arg.substr(0, equals));
      const ProgramOption* option = findOption(info, spelled);
      if (option == nullptr || (equals != std::string::npos && !option->takesValue)) {
        return refused("unknown option '" + arg + "'");
      }
      std::string value;
      if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
      } else if (option->takesValue) {
        if (i + 1 == args.size()) return refused("option '" + arg + "' needs a value");
        // The next argument is the value whatever it looks like, even with a leading '-';
        // advancing i keeps it from being read again.
        value = args[++i];
      }
      result.options.emplace_back(option->spellings.front(), value);
      continue;
    }
    if (result.operands.size() == info.maxOperands) return refused("unexpected argument '" + arg + "'");
    result.operands.push_back(arg);
  }
  return result;
}

ProgramArguments readProgramArguments(const ProgramInfo& info, const std::vector<std::string>& args) {
  ProgramArguments result = parseProgramArguments(info, args);
  if (result.action == ArgumentsAction::refused) return refuseArgument(info, result.refusal);
  if (result.action != ArgumentsAction::answered) return result;
  // The arguments are walked again because the result does not say which was asked; the earlier of
  // the two wins.
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::string text = usageLine(info);
      for (const std::string& line : info.helpLines) text += line + "\n";
      text += "  --help     show this help and exit\n  --version  show the version and exit\n";
      writeText(STDOUT_FILENO, text);
      return result;
    }
    if (arg == "--version") {
      writeText(STDOUT_FILENO, info.name + " " + info.version + "\n");
      return result;
    }
  }
  return result;
}

bool isPlainFileName(const std::string& name) {
  return !name.empty() && name.size() <= kLongestPlainName && name != "." && name != ".." && name[0] != '-' &&
         name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}
