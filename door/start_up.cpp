#include "door/start_up.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "door/colours.h"
#include "door/door_command_line.h"
#include "door/door_platform.h"
#include "door/drop_files.h"
#include "door/local_screen.h"
#include "door/number_text.h"
#include "platform/failure.h"
#include "platform/file_names.h"
#include "platform/text_file.h"

namespace {

constexpr int kConfigurationLines = 3;
constexpr std::int16_t kCom1StatusRegister = 0x3FE;
constexpr std::int16_t kCom2StatusRegister = 0x2FE;
constexpr float kSecondsKeptFromLimit = 120;
// The door kits' forms: the BBS name from this file in the market folder when it is there.
constexpr const char* kMarketConfigurationName = "QXJORVO.CFG";
constexpr const char* kDefaultBbsName = "the BBS";
constexpr const char* kTraderNameSetting = "TRADERNAME";
constexpr std::int16_t kLocalCallMinutes = 60;
constexpr const char* kSocketCallSpeed = "38400";

void fillNames(DoorSession& s) {
  s.firstName = trimBlanks(s.firstName);
  std::size_t blank = s.fullName.find(' ');
  s.lastName = trimBlanks(blank == std::string::npos ? s.fullName : s.fullName.substr(blank + 1));
}

// With the caller on the door's own standard input and output there is no
// sysop console: nothing meant for it may reach the caller.
void giveTerminalToCaller(DoorSession& s) {
  DoorPlatform& p = platformOf(s);
  p.console.attached = false;
  p.console.buffer.clear();
  p.keyboard.fd = -1;
  p.keysTyped.clear();
  s.displayOn = false;
}

std::string withoutLeadingBlanks(const std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first);
}

// Settings after the configuration file's three lines, one "NAME=VALUE" a
// line, letter case and blanks aside; lines of any other kind are not read.
void takeConfigurationSettings(DoorSession& s, const std::vector<std::string>& lines) {
  for (std::size_t i = kConfigurationLines; i < lines.size(); ++i) {
    const std::string line = upperCased(lines[i]);
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string name = trimBlanks(line.substr(0, equals));
    const std::string value = trimBlanks(line.substr(equals + 1));
    if (name == kTraderNameSetting && (value == "ALIAS" || value == "REAL")) s.traderIsAlias = value == "ALIAS";
  }
}

void readMarketConfiguration(DoorSession& s) {
  const std::string path = findPathIgnoringCase(kMarketConfigurationName);
  if (pathExists(path)) {
    std::vector<std::string> lines = splitLines(readWholeFile(path));
    if (lines.size() >= kConfigurationLines) s.bbsName = lines[2];
    takeConfigurationSettings(s, lines);
  }
}

void readDropFile(DoorSession& s) {
  if (isDoor32SysPath(s.dropFilePath)) {
    readDoor32Sys(s, s.dropFilePath);
  } else if (upperCased(s.dropFilePath).find("DOOR.SYS") != std::string::npos) {
    readDoorSys(s, s.dropFilePath);
  } else {
    readBinaryDropFile(s, s.dropFilePath);
  }
}

// -L: the sysop at this console, as a caller without a drop file would be.
void takeLocalCall(DoorSession& s) {
  s.comPort = "0";
  s.connectSpeed = "LOCAL";
  s.portSpeed = "0";
  s.displaySetting = "-1";
  s.graphicsSetting = "Y";
  s.fullName = std::string("SYSOP").append(kFullNameLength - 5, ' ');
  s.firstName = "Sysop";
  s.minutesLeft = kLocalCallMinutes;
}

// A handle that names no open socket or terminal is no line: the caller is
// then on standard input and output, as with a BBS that passes -1. Anything
// else (a file, a pipe) could have the call written into it.
bool isLineDescriptor(int fd) {
  if (fd < 0 || fcntl(fd, F_GETFD) < 0) return false;
  struct stat info {};
  return fstat(fd, &info) == 0 && (S_ISSOCK(info.st_mode) || isatty(fd));
}

std::vector<std::string> commandWords(const DoorSession& s, const std::string& commandLine) {
  if (!s.arguments.empty()) return s.arguments;
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = commandLine.find_first_not_of(' ', at)) != std::string::npos) {
    const std::size_t end = commandLine.find(' ', at);
    words.push_back(commandLine.substr(at, end - at));
    at = end;
  }
  return words;
}

std::string joined(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
  return line;
}

void openCallerLine(DoorSession& s) {
  DoorPlatform& p = platformOf(s);
  if (s.lineHandle >= 0) {
    // The descriptor the BBS handed over is the line, whatever standard input
    // is: the door's own terminal stays the sysop's console.
    p.line = serialLineOnHandle(s.lineHandle);
    p.lineOpen = true;
    return;
  }
  int port = static_cast<int>(numericValue(s.comPort));
  if (lineBindingIsStdio(port)) giveTerminalToCaller(s);
  p.line = p.openLine(port, static_cast<long>(numericValue(s.portSpeed)));
  p.lineOpen = true;
}

}  // namespace

std::string configFileName(const std::string& commandLine) {
  std::string text = withoutLeadingBlanks(upperCased(commandLine));
  if (!text.empty() && (text[0] == '/' || text[0] == '\\')) text[0] = ' ';
  std::size_t network = text.find("/NETWORK");
  if (network != std::string::npos) text.replace(network, 8, 8, ' ');
  return trimBlanks(text);
}

std::string configFilePath(const std::string& commandLine) {
  std::string name = configFileName(commandLine);
  // The blanked "/" is a DOS switch character; here it is more likely the
  // start of an absolute path (QXJORVO /home/bbs/qx.cfg), which is taken only
  // when the name without it leads nowhere.
  std::string absolute = "/" + name;
  if (name.empty() || withoutLeadingBlanks(upperCased(commandLine)).rfind(absolute, 0) != 0) return name;
  if (pathExists(findPathIgnoringCase(name)) || !pathExists(findPathIgnoringCase(absolute))) return name;
  return absolute;
}

void readConfiguration(DoorSession& s, const std::string& fileName) {
  std::vector<std::string> lines = splitLines(readWholeFile(findPathIgnoringCase(fileName)));
  if (lines.size() < kConfigurationLines) {
    throwFailure(kFailInputPastEnd, fileName + " has fewer than 3 lines");
  }
  s.dropFilePath = upperCased(trimBlanks(lines[1]));
  s.bbsName = lines[2];
  takeConfigurationSettings(s, lines);
}

void startDoor(DoorSession& s, const std::string& commandLine) {
  // The status line owns rows 24 and 25 (sent with the first output).
  consoleSetScrollRegion(localScreen(s), 1, 23);
  const DoorCommandLine line = readDoorCommandLine(commandWords(s, commandLine));
  if (!line.refusal.empty()) throwFailure(kFailBadFileName, "command line: " + line.refusal);
  ClockReading now = doorClock(s);
  s.startClock = clockText(now);
  s.startSeconds = static_cast<float>(now.secondsSinceMidnight);

  if (line.form == DoorCommandForm::configurationFile) {
    const bool asTyped = s.arguments.empty() && !line.lineUtf8;
    readConfiguration(s, configFilePath(asTyped ? commandLine : joined(line.configurationWords)));
    readDropFile(s);
  } else {
    s.bbsName.clear();
    readMarketConfiguration(s);
    if (line.form == DoorCommandForm::localCall) {
      takeLocalCall(s);
    } else {
      s.dropFilePath = line.dropFilePath;
      readDropFile(s);
    }
    if (s.bbsName.empty()) s.bbsName = kDefaultBbsName;
  }
  if (line.nodeNumber > 0) s.nodeNumber = line.nodeNumber;
  s.lineUtf8 = line.lineUtf8;
  if (line.socketHandle >= 0) {
    // The socket is the caller's line, whatever the drop file says of the port.
    s.lineHandle = line.socketHandle;
    if (s.comPort == "0") s.comPort = "1";
    if (upperCased(trimBlanks(s.connectSpeed)) == "LOCAL") s.connectSpeed = kSocketCallSpeed;
  }
  if (!isLineDescriptor(s.lineHandle)) s.lineHandle = -1;
  s.displayOn = s.displaySetting.substr(0, 2) == "-1";
  s.ansiMode = s.graphicsSetting == "Y";
  buildColourTables(s);
  fillNames(s);
  s.secondsAllowed = static_cast<float>(s.minutesLeft) * 60 - kSecondsKeptFromLimit;
  s.statusRegisterPort = s.comPort == "1" ? kCom1StatusRegister : s.comPort == "2" ? kCom2StatusRegister : 0;
  s.connectSpeed = trimBlanks(s.connectSpeed);
  s.sysopKeysActive = true;
  s.localMode = upperCased(s.connectSpeed) == "LOCAL";
  if (!s.localMode) {
    s.portSpeed = trimBlanks(s.portSpeed);
    openCallerLine(s);
  }
}
