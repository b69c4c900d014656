/*
 * Plays the client's end of telnet, building the bytes a client sends and splitting what it
 * receives into data and whole commands; viewOf undoes the doubling of 255 that escaped applies.
 */
#include "tests/support/telnet_peer.h"

#include <algorithm>

namespace telnet {

namespace {

constexpr unsigned char kSb = 250;
constexpr unsigned char kSe = 240;
constexpr unsigned char kFirstVerb = 251;  // WILL, WONT, DO, DONT take an option

}  // namespace

std::string windowSize(int columns, int rows) {
  std::string sizes;
  for (int v : {columns, rows}) {
    sizes += static_cast<char>(v >> 8);
    sizes += static_cast<char>(v & 0xFF);
  }
  // The sizes are escaped because a 255 among them would read as IAC: 255 columns travel as 0,
  // 255, 255.
  return std::string("\xff\xfa\x1f", 3) + escaped(sizes) + "\xff\xf0";
}

std::string clientAgrees() { return kDoEcho + kDoSga + kDoBinary + kWillBinary; }

View viewOf(std::string_view received) {
  View view;
  std::size_t i = 0;
  while (i < received.size()) {
    // A lone IAC at the very end has no verb to read and is kept as data.
    if (received[i] != kIac || i + 1 == received.size()) {
      view.data += received[i++];
      continue;
    }
    const unsigned char verb = static_cast<unsigned char>(received[i + 1]);
    if (verb == 0xFF) {
      view.data += kIac;
      i += 2;
      continue;
    }
    std::size_t end = i + 2;
    if (verb >= kFirstVerb) {
      end = i + 3;
    } else if (verb == kSb) {
      end = received.find(std::string{kIac, static_cast<char>(kSe)}, i + 2);
      end = end == std::string_view::npos ? received.size() : end + 2;
    }
    // Input may stop inside a command, such as IAC WILL without its option, so end is held to the
    // input's size.
    end = std::min(end, received.size());
    view.commands.emplace_back(received.substr(i, end - i));
    i = end;
  }
  return view;
}

std::string escaped(std::string_view data) {
  std::string out;
  for (char c : data) {
    out += c;
    if (c == kIac) out += kIac;
  }
  return out;
}

}  // namespace telnet
