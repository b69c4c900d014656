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
static_assert(kPortField.offset + kPortField.width + 2 == kBinaryDropFileLength);

std::string fitToFullName(const std::string& name) {
  std::string fitted = name.substr(0, kFullNameLength);
  fitted.resize(kFullNameLength, ' ');
  return fitted;
}

std::string beforeFirstBlank(const std::string& text) { return text.substr(0, text.find(' ')); }

std::int16_t wholeMinutes(const std::string& text) {
  double rounded = std::nearbyint(numericValue(text));
  if (rounded < INT16_MIN || rounded > INT16_MAX) throwFailure(kFailOverflow, "minutes left out of range: " + text);
  return static_cast<std::int16_t>(rounded);
}

std::string field(const std::string& bytes, Field f) { return bytes.substr(f.offset, f.width); }

std::int16_t int16At(const std::string& bytes, std::size_t offset) {
  auto lo = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset]));
  auto hi = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset + 1]));
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

}  // namespace

std::string trimBlanks(const std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string upperCased(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

void takeDoorSys(DoorSession& s, const std::string& text) {
  std::vector<std::string> lines = splitLines(text);
  if (lines.size() < static_cast<std::size_t>(kDoorSysLinesRead)) {
    throwFailure(kFailInputPastEnd, "DOOR.SYS has " + std::to_string(lines.size()) + " lines, not 35");
  }
  auto line = [&lines](int n) -> const std::string& { return lines[static_cast<std::size_t>(n - 1)]; };
  const std::string& port = line(kPortLine);
  s.comPort = port == "COM1:" ? "1" : port == "COM2:" ? "2" : "0";
  s.connectSpeed = s.comPort == "0" ? "LOCAL" : line(kConnectSpeedLine);
  s.portSpeed = line(kPortSpeedLine);
  s.displaySetting = line(kDisplayLine) == "N" ? " 0" : "-1";
  s.fullName = fitToFullName(line(kFullNameLine));
  s.firstName = beforeFirstBlank(s.fullName);
  s.minutesLeft = wholeMinutes(line(kMinutesLine));
  s.graphicsSetting = line(kGraphicsLine) == "GR" ? "Y" : "N";
  if (upperCased(s.firstName) == "SYSOP") s.firstName = line(kSysopNameLine);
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
  s.fullName = field(bytes, kFullNameField);
  s.minutesLeft = int16At(bytes, kMinutesOffset);
  s.comPort = field(bytes, kPortField);
}

void readDoorSys(DoorSession& s, const std::string& path) {
  takeDoorSys(s, readWholeFile(findPathIgnoringCase(path)));
}

void readBinaryDropFile(DoorSession& s, const std::string& path) {
  takeBinaryDropFile(s, readWholeFile(findPathIgnoringCase(path)).substr(0, kBinaryDropFileLength));
}
