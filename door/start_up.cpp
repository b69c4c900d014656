#include "door/start_up.h"

#include <vector>

#include "door/colours.h"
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
}

void startDoor(DoorSession& s, const std::string& commandLine) {
  // The status line owns rows 24 and 25 (sent with the first output).
  consoleSetScrollRegion(localScreen(s), 1, 23);
  std::string configuration = configFilePath(commandLine);
  ClockReading now = doorClock(s);
  s.startClock = clockText(now);
  s.startSeconds = static_cast<float>(now.secondsSinceMidnight);

  readConfiguration(s, configuration);
  if (s.dropFilePath.find("DOOR.SYS") != std::string::npos) {
    readDoorSys(s, s.dropFilePath);
  } else {
    readBinaryDropFile(s, s.dropFilePath);
  }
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
