#pragma once
// The client's side of a telnet stream, for tests: what a telnet client makes
// of the bytes it receives (its data, and the commands taken out of it), and
// the bytes a client sends.

#include <string>
#include <string_view>
#include <vector>

namespace telnet {

constexpr char kIac = '\xff';
// Whole commands as they travel: IAC, the verb, the option.
const std::string kWillEcho = "\xff\xfb\x01";
const std::string kWillSga = "\xff\xfb\x03";
const std::string kWillBinary = std::string("\xff\xfb\x00", 3);
const std::string kDoBinary = std::string("\xff\xfd\x00", 3);
const std::string kDoEcho = "\xff\xfd\x01";
const std::string kDoSga = "\xff\xfd\x03";
const std::string kWillNaws = "\xff\xfb\x1f";
const std::string kWillTerminalType = "\xff\xfb\x18";
const std::string kDontTerminalType = "\xff\xfe\x18";
const std::string kDontNaws = "\xff\xfe\x1f";
// IAC SB NAWS <width> <height> IAC SE: the client's window size report.
std::string windowSize(int columns, int rows);
// The client's answer to the door's requests for character mode and binary.
std::string clientAgrees();

struct View {
  std::string data;                   // the bytes shown to the caller, 255 as one byte
  std::vector<std::string> commands;  // every command, whole (IAC ... or IAC SB ... IAC SE)
};
// How a client splits what it received.
View viewOf(std::string_view received);
// `data` as a client sends it: every 255 doubled.
std::string escaped(std::string_view data);

}  // namespace telnet
