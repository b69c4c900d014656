// Opening and checking the four main data files, whatever they hold. The
// input is cut into the four files by its first four bytes; a market that
// opens is then searched the way the programs search it.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "market/market_files.h"
#include "platform/failure.h"

namespace {

// A memory file system when there is one: four files are written per input.
const std::string& scratchFolder() {
  static const std::string folder = [] {
    std::string name = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/qx-fuzz-market-XXXXXX";
    if (mkdtemp(name.data()) == nullptr || chdir(name.c_str()) != 0) std::abort();
    return name;
  }();
  return folder;
}

void writeWhole(const char* name, const std::uint8_t* data, std::size_t size) {
  const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) std::abort();
  if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
  close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  scratchFolder();
  if (size < 4) return 0;
  const char* names[] = {kStocksFileName, kTradersFileName, kOwnersFileName, kOptionsFileName};
  // Each length byte counts records of the file's own length, plus a few stray bytes.
  const int lengths[] = {kStockRecordLength, kTraderRecordLength, kOwnerRecordLength, kOptionRecordLength};
  std::size_t at = 4;
  for (int i = 0; i < 4; ++i) {
    std::size_t want = static_cast<std::size_t>(data[i] >> 3) * lengths[i] + (data[i] & 7) * (data[i] & 1);
    if (i == 3 || want > size - at) want = size - at;
    writeWhole(names[i], data + at, want);
    at += want;
  }
  try {
    MarketFiles m = openMarketFiles();
    (void)findCompany(m, "AAA");
    (void)findTrader(m, "SOMEBODY");
    (void)freeTraderRecord(m);
    for (int r = 3; r <= m.companyCount + 2; ++r) (void)readCompany(m, r);
    for (int r = 2; r <= m.traderHighest && r <= recordCount(m.traders); ++r) (void)readTrader(m, r);
    (void)todayDayNumber(m, ClockReading{2026, 12, 31, 23, 59, 59, 86399});
    closeMarketFiles(m);
  } catch (const MarketUnavailable&) {
  } catch (const Failure&) {
  }
  return 0;
}
