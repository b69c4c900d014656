/*
 * Turns a BBS's drop file into the session's caller fields, whichever of the three formats it
 * comes in. Each read function finds the path, loads the bytes and hands them to its take
 * function, which checks the length before it changes the session and then picks values by line
 * number or byte offset. The binary file's display and graphics fields are copied as they stand,
 * while the text formats are translated into the same settings. A failure after the length check,
 * such as minutes out of range, leaves the fields set before it changed.
 */
#include "door/drop_files.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "door/number_text.h"
#include "platform/failure.h"
#include "platform/file_names.h"
#include "platform/text_file.h"

namespace {

// DOOR.SYS lines used (from 1).
constexpr int kPortLine = 1;
constexpr int kConnectSpeedLine = 2;
constexpr int kPortSpeedLine = 5;
constexpr int kDisplayLine = 6;
constexpr int kFullNameLine = 10;
constexpr int kMinutesLine = 19;
constexpr int kGraphicsLine = 20;
constexpr int kSysopNameLine = 35;

// DOOR32.SYS lines used (from 1).
constexpr int kCommTypeLine = 1;
constexpr int kHandleLine = 2;
constexpr int kBaudLine = 3;
constexpr int kBbsSoftwareLine = 4;
constexpr int kRealNameLine = 6;
constexpr int kAliasLine = 7;
constexpr int kTimeLeftLine = 9;
constexpr int kEmulationLine = 10;
constexpr int kNodeLine = 11;
// The node is on the last line required, so the one length check in takeDoor32Sys covers every
// line number used there.
static_assert(kNodeLine == kDoor32SysLines);
constexpr int kCommTypeSerial = 1;
constexpr int kCommTypeTelnet = 2;
constexpr int kEmulationAnsi = 1;       // 2 Avatar, 3 RIP and 4 MaxGfx terminals show ANSI colour too
constexpr int kEmulationHighest = 4;

// Binary drop-file fields: offset and width.
struct Field {
  std::size_t offset;
  std::size_t width;
};
constexpr Field kDisplayField{0, 2};
constexpr Field kGraphicsField{11, 1};
constexpr Field kPortSpeedField{13, 5};
constexpr Field kConnectSpeedField{18, 5};
constexpr Field kFirstNameField{25, 15};
constexpr Field kFullNameField{84, 25};
constexpr std::size_t kMinutesOffset = 109;
constexpr Field kPortField{125, 1};
// The port is the last field read, and 125 + 1 + 2 = 128: once the length is checked, neither
// substr nor int16At can reach past the end.
static_assert(kPortField.offset + kPortField.width + 2 == kBinaryDropFileLength);

// The result is 25 characters whatever comes in: a longer name is cut, a shorter one gets blanks
// at its end.
std::string fitToFullName(const std::string& name) {
  std::string fitted = name.substr(0, kFullNameLength);
  fitted.resize(kFullNameLength, ' ');
  return fitted;
}

// Without a blank, find gives npos and substr returns the whole text, so a single-word name comes
// back complete.
std::string beforeFirstBlank(const std::string& text) { return text.substr(0, text.find(' ')); }

std::int16_t wholeMinutes(const std::string& text) {
  // In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  // The range is tested on the double, because casting a value that does not fit would be
  // undefined.
  double rounded = std::nearbyint(numericValue(text));
  if (rounded < INT16_MIN || rounded > INT16_MAX) throwFailure(kFailOverflow, "minutes left out of range: " + text);
  return static_cast<std::int16_t>(rounded);
}

// Blanks and tabs off both ends: BBSes pad some lines.
std::string trimmedLine(const std::string& line) {
  std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

// The whole number a line holds, or `otherwise` when it holds anything else.
long wholeNumberOr(const std::string& line, long otherwise) {
  const std::string text = trimmedLine(line);
  // A minus sign is skipped only when something follows it; a lone "-" goes on to the digit loop
  // and is refused there.
  std::size_t digits = text.size() > 1 && text[0] == '-' ? 1 : 0;
  // Nine digits at most keep the value within 999999999, which fits a 32-bit integer. So stol
  // cannot overflow here, and callers may cast the result to int. An empty line also ends here.
  if (digits == text.size() || text.size() - digits > 9) return otherwise;
  for (std::size_t i = digits; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return otherwise;
  }
  return std::stol(text);
}

std::string field(const std::string& bytes, Field f) { return bytes.substr(f.offset, f.width); }

// Low byte first: the bytes 0x2C 0x01 give 0x012C, which is 300. Going through unsigned char keeps
// a byte of 0x80 or more from spreading its sign into the other half, and 0xFF 0xFF comes out as
// -1.
std::int16_t int16At(const std::string& bytes, std::size_t offset) {
  auto lo = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset]));
  auto hi = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset + 1]));
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

}  // namespace

// Takes off spaces only; trimmedLine above takes tabs as well.
std::string trimBlanks(const std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Works on ASCII letters alone and without the locale, so bytes above 127 in a name or path stay
// as they are.
std::string upperCased(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string doorSysComPort(const std::string& portLine) {
  const std::string port = upperCased(trimmedLine(portLine));
  if (port == "COM1:" || port == "COM1") return "1";
  if (port == "COM2:" || port == "COM2") return "2";
  return "0";
}

bool isDoor32SysPath(const std::string& path) { return upperCased(path).find("DOOR32.SYS") != std::string::npos; }

void takeDoorSys(DoorSession& s, const std::string& text) {
  std::vector<std::string> lines = splitLines(text);
  if (lines.size() < static_cast<std::size_t>(kDoorSysLinesRead)) {
    throwFailure(kFailInputPastEnd, "DOOR.SYS has " + std::to_string(lines.size()) + " lines, not 35");
  }
  // Lines are numbered from 1 and the vector from 0. The text comes back untrimmed, so comparisons
  // below need an exact match: only a bare "N" turns the display off, and only a bare "GR" turns
  // graphics on.
  auto line = [&lines](int n) -> const std::string& { return lines[static_cast<std::size_t>(n - 1)]; };
  s.comPort = doorSysComPort(line(kPortLine));
  s.connectSpeed = s.comPort == "0" ? "LOCAL" : line(kConnectSpeedLine);
  s.portSpeed = line(kPortSpeedLine);
  s.displaySetting = line(kDisplayLine) == "N" ? " 0" : "-1";
  s.fullName = fitToFullName(line(kFullNameLine));
  s.firstName = beforeFirstBlank(s.fullName);
  s.minutesLeft = wholeMinutes(line(kMinutesLine));
  s.graphicsSetting = line(kGraphicsLine) == "GR" ? "Y" : "N";
  if (upperCased(s.firstName) == "SYSOP") s.firstName = line(kSysopNameLine);
}

void takeDoor32Sys(DoorSession& s, const std::string& text) {
  std::vector<std::string> lines = splitLines(text);
  if (lines.size() < static_cast<std::size_t>(kDoor32SysLines)) {
    throwFailure(kFailInputPastEnd, "DOOR32.SYS has " + std::to_string(lines.size()) + " lines, not 11");
  }
  auto line = [&lines](int n) { return trimmedLine(lines[static_cast<std::size_t>(n - 1)]); };
  const long commType = wholeNumberOr(line(kCommTypeLine), -1);
  const bool remote = commType == kCommTypeSerial || commType == kCommTypeTelnet;
  s.comPort = remote ? "1" : "0";
  // A handle of -1 (or none) on a remote call: the BBS gives the caller on standard input and output.
  const long handle = wholeNumberOr(line(kHandleLine), -1);
  s.lineHandle = remote && handle >= 0 ? static_cast<int>(handle) : -1;
  s.portSpeed = line(kBaudLine);
  s.connectSpeed = remote ? s.portSpeed : "LOCAL";
  if (s.bbsName.empty()) s.bbsName = line(kBbsSoftwareLine);
  const std::string alias = line(kAliasLine);
  const std::string realName = line(kRealNameLine);
  // The alias wins when the trader goes by alias and there is one. Otherwise the real name is
  // used, and the alias again if the real name is empty.
  s.fullName = fitToFullName(s.traderIsAlias && !alias.empty() ? alias : realName.empty() ? alias : realName);
  s.firstName = beforeFirstBlank(s.fullName);
  s.minutesLeft = wholeMinutes(line(kTimeLeftLine));
  // An emulation line that holds no number counts as 0, which is below the ANSI value and so
  // leaves graphics off.
  const long emulation = wholeNumberOr(line(kEmulationLine), 0);
  s.graphicsSetting = emulation >= kEmulationAnsi && emulation <= kEmulationHighest ? "Y" : "N";
  s.displaySetting = "-1";
  const long node = wholeNumberOr(line(kNodeLine), 0);
  s.nodeNumber = node > 0 ? static_cast<int>(node) : 0;
}

void takeBinaryDropFile(DoorSession& s, const std::string& bytes) {
  if (bytes.size() < kBinaryDropFileLength) {
    throwFailure(kFailInputPastEnd, "binary drop file of " + std::to_string(bytes.size()) + " bytes, not 128");
  }
  s.displaySetting = field(bytes, kDisplayField);
  s.graphicsSetting = field(bytes, kGraphicsField);
  s.portSpeed = trimBlanks(field(bytes, kPortSpeedField));
  s.connectSpeed = trimBlanks(field(bytes, kConnectSpeedField));
  s.firstName = trimBlanks(field(bytes, kFirstNameField));
  // Kept with its padding, unlike the first name: the field is 25 bytes wide, the length
  // fitToFullName gives in the text formats.
  s.fullName = field(bytes, kFullNameField);
  s.minutesLeft = int16At(bytes, kMinutesOffset);
  s.comPort = field(bytes, kPortField);
}

void readDoorSys(DoorSession& s, const std::string& path) {
  takeDoorSys(s, readWholeFile(findPathIgnoringCase(path)));
}

void readDoor32Sys(DoorSession& s, const std::string& path) {
  takeDoor32Sys(s, readWholeFile(findPathIgnoringCase(path)));
}

void readBinaryDropFile(DoorSession& s, const std::string& path) {
  // Bytes past 128 are cut off and ignored. A shorter file passes through uncut, and
  // takeBinaryDropFile refuses it.
  takeBinaryDropFile(s, readWholeFile(findPathIgnoringCase(path)).substr(0, kBinaryDropFileLength));
}
