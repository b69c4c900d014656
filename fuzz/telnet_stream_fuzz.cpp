// Bytes from a caller's network line, in pieces of any size: the telnet
// stream, either way it starts, never loses its way; a stream without IAC
// passes unchanged; what it decodes comes back the same through the door's
// own doubling of 255; and the caller's keys decoded after it always settle.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/key_decoder.h"
#include "platform/telnet_stream.h"

namespace {

std::string roundTrip(std::string_view data) {
  auto sender = makeTelnetStream(TelnetStart::atOnce);
  sender->toPeer.clear();
  telnetSend(*sender, data);
  auto receiver = makeTelnetStream(TelnetStart::atOnce);
  std::string back;
  telnetReceive(*receiver, sender->toPeer, back);
  return back;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const TelnetStart start = data[0] & 1 ? TelnetStart::atOnce : TelnetStart::whenPeerNegotiates;
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  auto t = makeTelnetStream(start);
  KeyDecoder keys;
  std::string decoded;
  double now = 0;
  std::size_t at = 0;
  while (at < input.size()) {
    // The first byte of each piece gives its length.
    const std::size_t length = 1 + static_cast<unsigned char>(input[at]) % 16;
    ++at;
    const std::string_view piece = input.substr(at, length);
    at += piece.size();
    std::string got;
    telnetReceive(*t, piece, got);
    decoded += got;
    feedKeyBytes(keys, got, now += 0.01);
    while (takeKey(keys, now)) {
    }
  }
  if (input.find('\xff') == std::string_view::npos) {
    // Without IAC every byte of the pieces is the caller's.
    std::string plain;
    for (std::size_t i = 0; i < input.size(); i += 1 + 1 + static_cast<unsigned char>(input[i]) % 16) {
      plain += input.substr(i + 1, 1 + static_cast<unsigned char>(input[i]) % 16);
    }
    if (decoded != plain) __builtin_trap();
  }
  if (roundTrip(decoded) != decoded) __builtin_trap();
  while (takeKey(keys, now + 2 * keys.timeoutSeconds)) {
  }
  if (!keys.pending.empty()) __builtin_trap();
  return 0;
}
