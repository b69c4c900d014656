#include "platform/key_decoder.h"

#include <algorithm>
#include <array>

namespace {

struct KeySequence {
  std::string_view bytes;
  KeyKind kind;
  unsigned char code = 0;  // for KeyKind::character
};

constexpr unsigned char kDelete = 127;

// The keys with a meaning of their own. Every other well-formed sequence (the
// cursor keys, Home, End, Insert, the other function keys, from the console or
// from a caller) is one key that is ignored.
constexpr std::array<KeySequence, 9> kKeyTable = {{
    {"\033[19~", KeyKind::f8},
    {"\033[20~", KeyKind::f9},
    {"\033[21~", KeyKind::f10},
    {"\033[3~", KeyKind::character, kDelete},  // Delete edits as the DEL byte does
    // The Linux console's F1 ... F5, whose last byte the general rule would leave over.
    {"\033[[A", KeyKind::ignored},
    {"\033[[B", KeyKind::ignored},
    {"\033[[C", KeyKind::ignored},
    {"\033[[D", KeyKind::ignored},
    {"\033[[E", KeyKind::ignored},
}};

constexpr char kEsc = 27;

// The length of the control sequence (Esc [ ... final) or the SS3 sequence
// (Esc O x) at the front of `bytes`; 0 while it is incomplete, -1 when the
// bytes are no such sequence.
int genericSequenceLength(std::string_view bytes) {
  if (bytes.size() < 2) return 0;
  if (bytes[1] == 'O') return bytes.size() < 3 ? 0 : 3;
  if (bytes[1] != '[') return -1;
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x40 && c <= 0x7E) return static_cast<int>(i + 1);
    if (c < 0x20 || c > 0x3F) return -1;  // parameters and intermediates only
  }
  return 0;
}

}  // namespace

KeyLookup lookUpKeySequence(std::string_view bytes) {
  for (const KeySequence& k : kKeyTable) {
    if (bytes.substr(0, k.bytes.size()) == k.bytes) return {KeyMatch::complete, k.kind, k.bytes.size(), k.code};
    // A prefix of a table entry the general rule would take as complete ("\033[[").
    if (bytes.size() < k.bytes.size() && k.bytes.substr(0, bytes.size()) == bytes &&
        genericSequenceLength(bytes) > 0) {
      return {KeyMatch::partial, KeyKind::ignored, 0};
    }
  }
  int length = genericSequenceLength(bytes);
  if (length > 0) return {KeyMatch::complete, KeyKind::ignored, static_cast<std::size_t>(length)};
  if (length == 0) return {KeyMatch::partial, KeyKind::ignored, 0};
  return {KeyMatch::none, KeyKind::ignored, 0};
}

void feedKeyBytes(KeyDecoder& d, std::string_view bytes, double now) {
  if (bytes.empty()) return;
  d.pendingSince = now;
  d.pending.append(bytes);
}

std::optional<Key> takeKey(KeyDecoder& d, double now) {
  while (!d.pending.empty()) {
    unsigned char first = static_cast<unsigned char>(d.pending[0]);
    if (first != kEsc) {
      d.pending.erase(0, 1);
      d.pendingSince = now;
      return Key{KeyKind::character, first};
    }
    KeyLookup found = lookUpKeySequence(d.pending);
    if (found.match == KeyMatch::partial) {
      if (now - d.pendingSince < d.timeoutSeconds && d.pending.size() <= kLongestKeySequence) return std::nullopt;
      bool lone = d.pending.size() == 1;
      d.pending.clear();
      if (lone) return Key{KeyKind::character, kEsc};
      continue;
    }
    if (found.match == KeyMatch::none) {
      d.pending.erase(0, 1);
      d.pendingSince = now;
      return Key{KeyKind::character, kEsc};
    }
    d.pending.erase(0, found.length);
    d.pendingSince = now;
    if (found.kind != KeyKind::ignored) return Key{found.kind, found.code};
  }
  return std::nullopt;
}

double secondsUntilKeySettles(const KeyDecoder& d, double now) {
  if (d.pending.empty()) return -1;
  return std::max(0.0, d.timeoutSeconds - (now - d.pendingSince));
}
