#pragma once
// The writer of a bulletin pair: the plain file and the colour file built side
// by side, a block at a time. The exchange report of a full market is
// megabytes put together from some 800,000 pieces of a dozen bytes, so the
// pieces are copied inline and handed on in whole blocks (to a file, or to a
// text in memory).

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

// Copies `n` bytes with a few fixed-size moves for the short pieces of a
// bulletin, where a call into the library's copy cost more than the copy.
inline void copyPiece(char* to, const char* from, std::size_t n) {
  if (n >= 16 && n <= 32) {
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8 && n < 16) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4 && n < 8) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n < 4) {
    for (std::size_t k = 0; k < n; ++k) to[k] = from[k];
  } else {
    std::memcpy(to, from, n);
  }
}

struct BlockOut {
  static constexpr std::size_t kBlock = std::size_t{1} << 18;
  std::function<void(std::string_view)> deliver;
  std::unique_ptr<char[]> bytes = std::make_unique_for_overwrite<char[]>(kBlock);
  std::size_t used = 0;

  void flush() {
    if (used != 0) deliver(std::string_view(bytes.get(), used));
    used = 0;
  }
  void put(std::string_view text) {
    if (text.size() > kBlock - used) {
      flush();
      if (text.size() > kBlock) return deliver(text);
    }
    copyPiece(bytes.get() + used, text.data(), text.size());
    used += text.size();
  }
};

// Appends to both files, a colour sequence to the colour file only.
struct PairWriter {
  BlockOut plain;
  BlockOut colour;

  PairWriter& put(std::string_view text) {
    plain.put(text);
    colour.put(text);
    return *this;
  }
  PairWriter& put(std::string_view colourSequence, std::string_view text) {
    colour.put(colourSequence);
    return put(text);
  }
  PairWriter& end() { return put("\r\n"); }
  void flush() {
    plain.flush();
    colour.flush();
  }
};
