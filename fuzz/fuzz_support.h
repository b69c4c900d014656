#pragma once
// What the fuzzers share: a scratch market folder (on a memory file system
// when there is one) that becomes the current directory, the four main data
// files cut out of one fuzz input, and repeatable random draws.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "market/market.h"
#include "market/records.h"
#include "platform/random.h"

inline void enterFuzzMarketFolder() {
  static std::string folder;
  if (!folder.empty()) return;
  folder = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/qx-fuzz-market-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr || chdir(folder.c_str()) != 0) std::abort();
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
}

inline void writeWholeFile(const char* name, const std::uint8_t* data, std::size_t size) {
  const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) std::abort();
  if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
  close(fd);
}

// The first four bytes give the lengths of QXSTOCKS.dat, QXTRADER.dat and
// QXOWNERS.dat (the byte over 8 whole records of the file's own length, its
// low bits a few stray bytes); QXOPTION.dat takes the rest. False when the
// input is too short to say.
inline bool writeMainFilesFrom(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return false;
  const char* names[] = {kStocksFileName, kTradersFileName, kOwnersFileName, kOptionsFileName};
  const int lengths[] = {kStockRecordLength, kTraderRecordLength, kOwnerRecordLength, kOptionRecordLength};
  std::size_t at = 4;
  for (int i = 0; i < 4; ++i) {
    std::size_t want = static_cast<std::size_t>(data[i] >> 3) * lengths[i] + (data[i] & 7) * (data[i] & 1);
    if (i == 3 || want > size - at) want = size - at;
    writeWholeFile(names[i], data + at, want);
    at += want;
  }
  return true;
}

// Draws 1 ... n from a simple generator started at `seed`, the same for the same input.
inline RandomDraw repeatableDraw(std::uint64_t seed) {
  return [state = seed](int n) mutable {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return n < 1 ? 1 : static_cast<int>((state >> 33) % static_cast<std::uint64_t>(n)) + 1;
  };
}
