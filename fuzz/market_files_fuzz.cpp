// Opening and checking the four main data files, whatever they hold. The
// input is cut into the four files by its first four bytes; a market that
// opens is then searched the way the programs search it.

#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "market/market.h"
#include "platform/failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  enterFuzzMarketFolder();
  if (!writeMainFilesFrom(data, size)) return 0;
  try {
    Market m = openMarket();
    (void)findCompany(m, "AAA");
    (void)findTrader(m, "SOMEBODY");
    (void)freeTraderRecord(m);
    for (int r = 3; r <= companyCount(m) + 2; ++r) (void)readCompany(m, r);
    for (int r = 2; r <= traderHighest(m) && r <= recordCount(m.traderFile); ++r) (void)readTrader(m, r);
    (void)todayDayNumber(m, ClockReading{2026, 12, 31, 23, 59, 59, 86399});
    closeMarket(m);
  } catch (const Failure&) {
  }
  return 0;
}
