/*
 * Builds the text or bytes of drop files and of the door's configuration in memory and returns
 * them without touching the disk. The two text builders start from a table of default lines, lay
 * the test's own lines over it and number the lines from 1.
 */
#include "tests/support/drop_file_fixtures.h"

#include <vector>

std::string doorSysText(const std::map<int, std::string>& lines, const std::string& lineEnd, int lineCount) {
  std::map<int, std::string> text = {
      {1, "COM0:"}, {2, "38400"}, {5, "38400"}, {6, "Y"}, {10, "JOHN SMITH"}, {19, "60"}, {20, "GR"}, {35, "THE SYSOP"},
  };
  for (const auto& [n, line] : lines) text[n] = line;
  std::string out;
  for (int n = 1; n <= lineCount; ++n) out += (text.count(n) ? text[n] : "X" + std::to_string(n)) + lineEnd;
  return out;
}

std::string door32SysText(const std::map<int, std::string>& lines, const std::string& lineEnd, int lineCount) {
  std::map<int, std::string> text = {
      {1, "2"},           {2, "-1"},         {3, "38400"}, {4, "Quarn BBS 1.0"}, {5, "7"}, {6, "John Smith"},
      {7, "Trader Jack"}, {8, "100"},        {9, "60"},    {10, "1"},            {11, "1"},
  };
  for (const auto& [n, line] : lines) text[n] = line;
  std::string out;
  // Lines without a value come out empty here, so a longer file is padded with blank lines.
  for (int n = 1; n <= lineCount; ++n) out += (text.count(n) ? text[n] : "") + lineEnd;
  return out;
}

namespace {

// Fills the whole width: short text is padded with blanks, longer text is cut.
void putText(std::string& record, std::size_t offset, std::size_t width, const std::string& text) {
  for (std::size_t i = 0; i < width; ++i) record[offset + i] = i < text.size() ? text[i] : ' ';
}

}  // namespace

std::string binaryDropFileBytes(const BinaryDropFields& f) {
  std::string record(128, ' ');
  putText(record, 0, 2, f.display);
  record[11] = f.graphics;
  putText(record, 13, 5, f.portSpeed);
  putText(record, 18, 5, f.connectSpeed);
  putText(record, 25, 15, f.firstName);
  putText(record, 84, 25, f.fullName);
  // Low byte first: 300 minutes is stored as 0x2C, then 0x01.
  record[109] = static_cast<char>(f.minutesLeft & 0xFF);
  record[110] = static_cast<char>((f.minutesLeft >> 8) & 0xFF);
  record[125] = f.port;
  return record;
}

std::string configurationText(const std::string& dropFilePath, const std::string& bbsName) {
  return "Quarn Street Jorvo door\r\n" + dropFilePath + "\r\n" + bbsName + "\r\n";
}
