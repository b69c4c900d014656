#include "market/market_validation.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <string>

#include "market/byte_coding.h"
#include "market/position_layout.h"
#include "market/price_rule.h"
#include "market/record_block.h"
#include "market/records.h"
#include "market/stock_layout.h"
#include "platform/failure.h"

namespace {

[[noreturn]] void damaged(const RecordFile& f, const std::string& what) {
  throw Failure(FailureKind::damaged, kFailInputPastEnd, f.path + ": " + what);
}

std::string text(double v) {
  if (std::isnan(v)) return "not a number";
  std::string t = std::to_string(v);
  t.erase(t.find_last_not_of('0') + 1);
  if (!t.empty() && t.back() == '.') t.pop_back();
  return t;
}

bool wholeBetween(float v, double low, double high) {
  return v >= low && v <= high && v == std::floor(v);
}

// Every write is a whole record, so a file of another length is cut short or
// was written by something else.
int checkedRecordCount(const RecordFile& f) {
  const std::size_t size = fileSize(f);
  if (size % static_cast<std::size_t>(f.recordLength) != 0) {
    damaged(f, std::to_string(size) + " bytes are not a whole number of " +
                   std::to_string(f.recordLength) + "-byte records");
  }
  return static_cast<int>(size / static_cast<std::size_t>(f.recordLength));
}

// A header count may run one record ahead of the file: a program stopped
// between raising the count and writing the new record.
void checkHighestRecord(const RecordFile& f, int highest, int records) {
  if (highest < 1 || highest > records + 1) {
    damaged(f, "the header counts " + std::to_string(highest) + " records but the file holds " +
                   std::to_string(records));
  }
}

void checkMarketHeader(const Market& m, int stockRecords) {
  const RecordFile& f = m.stockFile;
  if (!wholeBetween(m.header.startYear, 0, 99)) damaged(f, "starting year " + text(m.header.startYear) + " is not 0 ... 99");
  if (!wholeBetween(m.header.startDay, 1, 366)) damaged(f, "starting day " + text(m.header.startDay) + " is not 1 ... 366");
  if (!wholeBetween(m.header.lastMarketDay, m.header.startDay - 1, INT16_MAX)) {
    damaged(f, "last market day " + text(m.header.lastMarketDay) + " is before the starting day " + text(m.header.startDay) +
                   " or not a day number");
  }
  if (!wholeBetween(m.header.currentSlot, 1, kHistorySlots)) {
    damaged(f, "current price slot " + text(m.header.currentSlot) + " is not 1 ... 60");
  }
  if (companyCount(m) < 0 || companyCount(m) > stockRecords - 2) {
    damaged(f, "the header lists " + std::to_string(companyCount(m)) + " companies but the file holds " +
                   std::to_string(stockRecords - 2 < 0 ? 0 : stockRecords - 2));
  }
}

// Positions in use must name a listed company and a trader record of the file.
void checkOwner(const RecordFile& f, int record, int trader, int company, const Market& m) {
  const auto where = [record] { return "record " + std::to_string(record); };
  if (trader < 2 || trader > traderHighest(m)) {
    damaged(f, where() + " names trader " + std::to_string(trader) + ", not one of 2 ... " +
                   std::to_string(traderHighest(m)));
  }
  if (company < 3 || company > companyCount(m) + 2) {
    damaged(f, where() + " names company " + std::to_string(company) + ", not one of 3 ... " +
                   std::to_string(companyCount(m) + 2));
  }
}

// A price no program sets: below what the day's move keeps, not a number, or
// so high that the strikes of its options would not fit their records. One
// that is a number was set by an earlier release's editor, and the editor of
// this one can set it within the rule.
void checkCompanyPrices(const Market& m, PricesOutsideRule prices) {
  // Each price is looked at where it lies; the companies are decoded only to name one outside the rule.
  bool anyOutside = false;
  visitRecordRange(m.stockFile, 3, companyCount(m) + 2, [&](int, RecordView b) {
    if (!isCompanyPrice(getSingleLe(b, kStockPriceOffset))) anyOutside = true;
  });
  if (!anyOutside) return;
  for (const CompanyOutsidePriceRule& c : companiesOutsidePriceRule(m)) {
    const bool mendable = std::isfinite(c.price);
    if (mendable && prices == PricesOutsideRule::passed) continue;
    damaged(m.stockFile, "company record " + std::to_string(c.record) + " has the price " + text(c.price) + ", not " +
                          companyPriceRangeText() + (mendable ? "; set it with the editor, QXREPORT" : ""));
  }
}

// Maintenance moves the rate only between these steps and the editor sets no other.
void checkPrimeRateStep(const Market& m) {
  if (m.index.primeRateStep < kLowestPrimeRateStep || m.index.primeRateStep > kHighestPrimeRateStep) {
    damaged(m.stockFile, "prime rate step outside " + std::to_string(kLowestPrimeRateStep) + " ... " +
                          std::to_string(kHighestPrimeRateStep));
  }
}

}  // namespace

std::vector<CompanyOutsidePriceRule> companiesOutsidePriceRule(const Market& m) {
  std::vector<CompanyOutsidePriceRule> found;
  for (int r = 3; r <= companyCount(m) + 2; ++r) {
    const CompanyRecord co = readCompany(m, r);
    if (!isCompanyPrice(co.price)) found.push_back({r, co.symbol(), co.price});
  }
  return found;
}

void validateMarketFiles(const Market& m, PricesOutsideRule prices) {
  const int stockRecords = checkedRecordCount(m.stockFile);
  const int traderRecords = checkedRecordCount(m.traderFile);
  const int ownerRecords = checkedRecordCount(m.ownerFile);
  const int optionRecords = checkedRecordCount(m.optionFile);
  checkMarketHeader(m, stockRecords);
  checkCompanyPrices(m, prices);
  checkHighestRecord(m.traderFile, traderHighest(m), traderRecords);
  checkHighestRecord(m.ownerFile, ownerHighest(m), ownerRecords);
  checkHighestRecord(m.optionFile, optionHighest(m), optionRecords);

  // Read in one go each: a full market holds tens of thousands of records,
  // so only the fields checked are read, where they lie.
  visitRecordRange(m.ownerFile, 2, std::min<int>(ownerHighest(m), ownerRecords), [&](int r, RecordView b) {
    const std::int16_t trader = getInt16Le(b, kOwnerTraderOffset);
    if (trader != 0) checkOwner(m.ownerFile, r, trader, getInt16Le(b, kOwnerCompanyOffset), m);
  });
  visitRecordRange(m.optionFile, 2, std::min<int>(optionHighest(m), optionRecords), [&](int r, RecordView b) {
    const std::int16_t trader = getInt16Le(b, kOptionTraderOffset);
    if (trader == 0) return;
    checkOwner(m.optionFile, r, trader, getInt16Le(b, kOptionCompanyOffset), m);
    const std::int16_t expiryMonth = getInt16Le(b, kOptionExpiryMonthOffset);
    if (expiryMonth < 1 || expiryMonth > 12) {
      damaged(m.optionFile, "record " + std::to_string(r) + " expires in month " + std::to_string(expiryMonth));
    }
  });
  checkPrimeRateStep(m);
}
