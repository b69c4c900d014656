#pragma once
// Keys decoded from the bytes a VT-style terminal sends, on the sysop's
// keyboard and on the caller's line alike: the function keys F8, F9 and F10
// and every other key that sends an escape sequence (cursor keys, Home, End,
// Insert, Delete ...) arrive as one key each, also when the sequence comes in
// pieces, and a lone Esc is told apart from the start of a sequence by a short
// timeout.

#include <optional>
#include <string>
#include <string_view>

enum class KeyKind { character, f8, f9, f10, ignored };

struct Key {
  KeyKind kind = KeyKind::character;
  unsigned char code = 0;  // the byte, for KeyKind::character (27 for a lone Esc)
};

enum class KeyMatch { complete, partial, none };

struct KeyLookup {
  KeyMatch match = KeyMatch::none;
  KeyKind kind = KeyKind::ignored;
  std::size_t length = 0;  // bytes of a complete match
  unsigned char code = 0;  // the byte a complete match stands for, for KeyKind::character
};

// Looks up the escape sequence at the front of `bytes` (which begins with Esc):
// complete (a known key, or any other well-formed sequence, which is ignored),
// partial (more bytes may complete it) or none (a lone Esc followed by a key).
KeyLookup lookUpKeySequence(std::string_view bytes);

// How long a sequence waits for its next byte at the sysop's keyboard, and on
// the caller's line, where a network may carry one key in several packets.
constexpr double kEscapeTimeoutSeconds = 0.05;
constexpr double kLineEscapeTimeoutSeconds = 0.2;
// No key's sequence is longer; a partial one that grows past it is dropped.
constexpr std::size_t kLongestKeySequence = 32;

struct KeyDecoder {
  std::string pending;
  double pendingSince = 0;  // monotonic seconds when the last byte came
  double timeoutSeconds = kEscapeTimeoutSeconds;
};

void feedKeyBytes(KeyDecoder& d, std::string_view bytes, double now);
// The next key, if one is complete; a partial sequence whose last byte is
// older than the timeout settles as a lone Esc (a longer fragment is dropped).
std::optional<Key> takeKey(KeyDecoder& d, double now);
// Seconds until a pending partial sequence settles, or a negative number when none is pending.
double secondsUntilKeySettles(const KeyDecoder& d, double now);
