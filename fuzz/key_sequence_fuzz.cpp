// Bytes from the sysop's keyboard, arriving in pieces of any size at any
// pace: the key decoder never loses its way and always settles.

#include <cstdint>
#include <string_view>

#include "door/line_input.h"
#include "platform/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KeyDecoder d;
  double now = 0;
  bool afterCarriageReturn = false;
  std::size_t at = 0;
  while (at < size) {
    // The first byte of each piece gives its length and the time since the last one.
    std::size_t length = 1 + data[at] % 8;
    now += (data[at] >> 3) * 0.01;
    ++at;
    std::string_view piece(reinterpret_cast<const char*>(data + at), length < size - at ? length : size - at);
    at += piece.size();
    feedKeyBytes(d, piece, now);
    while (std::optional<Key> key = takeKey(d, now)) {
      if (key->kind == KeyKind::character) (void)settleEnter(afterCarriageReturn, key->code);
    }
  }
  while (takeKey(d, now + 2 * kEscapeTimeoutSeconds)) {
  }
  if (!d.pending.empty()) __builtin_trap();  // everything settles once the timeout has passed
  return 0;
}
