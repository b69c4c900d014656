#pragma once
// Little-endian field access inside a record buffer, at explicit offsets.

#include <bit>
#include <cstdint>
#include <string>

#include "market/records.h"

inline void putInt16Le(Bytes& b, int offset, std::int16_t value) {
  const auto u = static_cast<std::uint16_t>(value);
  b[offset] = static_cast<std::uint8_t>(u & 0xff);
  b[offset + 1] = static_cast<std::uint8_t>(u >> 8);
}

inline std::int16_t getInt16Le(RecordView b, int offset) {
  const auto u = static_cast<std::uint16_t>(b[offset] | (b[offset + 1] << 8));
  return static_cast<std::int16_t>(u);
}

inline void putSingleLe(Bytes& b, int offset, float value) {
  const auto u = std::bit_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) b[offset + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

inline float getSingleLe(RecordView b, int offset) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(b[offset + i]) << (8 * i);
  return std::bit_cast<float>(u);
}

// Stores `text` in `width` bytes, padded with blanks or cut.
inline void putText(Bytes& b, int offset, int width, const std::string& text) {
  for (int i = 0; i < width; ++i) {
    b[offset + i] = static_cast<std::uint8_t>(i < static_cast<int>(text.size()) ? text[i] : ' ');
  }
}

// All `width` bytes of a text field, padding included.
inline std::string getText(RecordView b, int offset, int width) {
  return std::string(reinterpret_cast<const char*>(b.data()) + offset, width);
}

// FNV-1a over `n` bytes: the seal of the files that must be found whole (the journal, the switch marker).
inline std::uint32_t fnv1aChecksum(const std::uint8_t* p, std::size_t n) {
  std::uint32_t h = 2166136261u;
  for (std::size_t k = 0; k < n; ++k) h = (h ^ p[k]) * 16777619u;
  return h;
}
