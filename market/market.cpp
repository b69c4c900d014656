#include "market/market.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <string_view>

#include "market/byte_coding.h"
#include "market/file_io.h"
#include "market/market_switch.h"
#include "market/market_transaction.h"
#include "market/market_validation.h"
#include "market/position_layout.h"
#include "market/record_block.h"
#include "market/stock_layout.h"
#include "market/trader_layout.h"
#include "platform/failure.h"
#include "platform/file_names.h"

namespace {

// Record n decoded where it lies; a file that ends before it is a failure.
template <typename Decode>
auto decodeExisting(const RecordFile& f, int n, Decode decode) {
  RecordBuffer buffer;
  const std::optional<RecordView> v = viewRecord(f, n, buffer);
  if (!v) throwFailure(kFailInputPastEnd, f.path + ": no record " + std::to_string(n));
  return decode(*v);
}

// Record 1 of every file is its header: data records are 2 ...
void requireDataRecord(const RecordFile& f, int n) {
  if (n < 2) throwFailure(kFailIllegalFunctionCall, f.path + ": data record number " + std::to_string(n));
}

// A record the file does not reach yet, up to the header's count, reads as
// free: a count raised one ahead of its file by a program stopped between the two writes.
template <typename Decode>
auto decodeDataRecord(const RecordFile& f, int n, int highestRecord, const Bytes& freeRecord, Decode decode) {
  requireDataRecord(f, n);
  RecordBuffer buffer;
  if (const std::optional<RecordView> v = viewRecord(f, n, buffer)) return decode(*v);
  if (n <= highestRecord) return decode(freeRecord);
  throwFailure(kFailInputPastEnd, f.path + ": no record " + std::to_string(n));
}

void writeDataRecord(const RecordFile& f, int n, const Bytes& record) {
  requireDataRecord(f, n);
  writeRecordBytes(f, n, record);
}

// Opens one of the market's files; a missing one means the market is not set up here.
RecordFile openMarketFile(const char* name, int recordLength) {
  const std::string path = findFileIgnoringCase(name);
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) {
    throw Failure(FailureKind::notSetUp, kFailFileNotFound, std::string(name) + " not found");
  }
  return openRecordFile(name, recordLength, OpenMode::existing);
}

void requireHeaderRecords(const RecordFile& f, const char* name, int headerRecords) {
  if (recordCount(f) < headerRecords) {
    throw Failure(FailureKind::notSetUp, kFailFileNotFound, std::string(name) + " is too short to hold its header");
  }
}

}  // namespace

void readCachedCounts(Market& m) {
  requireHeaderRecords(m.options, kOptionsFileName, 1);
  requireHeaderRecords(m.stocks, kStocksFileName, 2);
  requireHeaderRecords(m.owners, kOwnersFileName, 1);
  requireHeaderRecords(m.traders, kTradersFileName, 1);
  m.optionHighest = decodeExisting(m.options, 1, decodeCountHeader).highestRecord;
  const MarketHeader header = readMarketHeader(m);
  m.startYear = header.startYear;
  m.startDay = header.startDay;
  m.lastMarketDay = header.lastMarketDay;
  m.currentSlot = header.currentSlot;
  m.companyCount = header.companyCount;
  m.primeRateStep = readIndexRecord(m).primeRateStep;
  m.ownerHighest = decodeExisting(m.owners, 1, decodeCountHeader).highestRecord;
  m.traderHighest = readTraderFileHeader(m).highestRecord;
}

Market openMarket(PricesOutsideRule prices) {
  Market m;
  // A switch or a change cut short is finished or undone before any data file is opened,
  // so no descriptor here can be on a file the switch replaces.
  m.switchFinished = finishMarketSwitch();
  m.rolledBack = recoverMarket();
  m.options = openMarketFile(kOptionsFileName, kOptionRecordLength);
  m.stocks = openMarketFile(kStocksFileName, kStockRecordLength);
  m.owners = openMarketFile(kOwnersFileName, kOwnerRecordLength);
  m.traders = openMarketFile(kTradersFileName, kTraderRecordLength);
  refreshMarket(m);
  validateMarketFiles(m, prices);
  return m;
}

void closeMarket(Market& m) {
  closeRecordFile(m.options);
  closeRecordFile(m.stocks);
  closeRecordFile(m.owners);
  closeRecordFile(m.traders);
}

MarketHeader readMarketHeader(const Market& m) { return decodeExisting(m.stocks, 1, decodeMarketHeader); }
void writeMarketHeader(const Market& m, const MarketHeader& r) {
  writeRecordBytes(m.stocks, 1, encodeMarketHeader(r));
}
IndexRecord readIndexRecord(const Market& m) { return decodeExisting(m.stocks, 2, decodeIndexRecord); }
void writeIndexRecord(const Market& m, const IndexRecord& r) {
  writeRecordBytes(m.stocks, 2, encodeIndexRecord(r));
}

// Companies live in records 3 ...; records 1 and 2 are the header and the index.
CompanyRecord readCompany(const Market& m, int record) {
  if (record < 3) throwFailure(kFailIllegalFunctionCall, m.stocks.path + ": company record " + std::to_string(record));
  return decodeExisting(m.stocks, record, decodeCompanyRecord);
}
void writeCompany(const Market& m, int record, const CompanyRecord& r) {
  if (record < 3) throwFailure(kFailIllegalFunctionCall, m.stocks.path + ": company record " + std::to_string(record));
  writeRecordBytes(m.stocks, record, encodeCompanyRecord(r));
}

TraderFileHeader readTraderFileHeader(const Market& m) {
  return decodeExisting(m.traders, 1, decodeTraderFileHeader);
}
void writeTraderFileHeader(const Market& m, const TraderFileHeader& r) {
  writeRecordBytes(m.traders, 1, encodeTraderFileHeader(r));
}

TraderRecord readTrader(const Market& m, int record) {
  static const Bytes kFree = encodeTraderRecord(TraderRecord{});
  return decodeDataRecord(m.traders, record, m.traderHighest, kFree, decodeTraderRecord);
}
void writeTrader(const Market& m, int record, const TraderRecord& r) {
  writeDataRecord(m.traders, record, encodeTraderRecord(r));
}
SharePosition readPosition(const Market& m, int record) {
  static const Bytes kFree = encodeSharePosition(SharePosition{});
  return decodeDataRecord(m.owners, record, m.ownerHighest, kFree, decodeSharePosition);
}
void writePosition(const Market& m, int record, const SharePosition& r) {
  writeDataRecord(m.owners, record, encodeSharePosition(r));
}
OptionPosition readOption(const Market& m, int record) {
  static const Bytes kFree = encodeOptionPosition(OptionPosition{});
  return decodeDataRecord(m.options, record, m.optionHighest, kFree, decodeOptionPosition);
}
void writeOption(const Market& m, int record, const OptionPosition& r) {
  writeDataRecord(m.options, record, encodeOptionPosition(r));
}

int findCompany(const Market& m, const std::string& symbol) {
  if (symbol.size() != 3) return 0;
  RecordBuffer buffer;
  for (int record = 3; record <= m.companyCount + 2; ++record) {
    const std::optional<RecordView> v = viewRecord(m.stocks, record, buffer);
    if (!v) throwFailure(kFailInputPastEnd, m.stocks.path + ": no record " + std::to_string(record));
    if (std::equal(symbol.begin(), symbol.end(), v->begin() + kStockNameOffset)) return record;
  }
  return 0;
}

namespace {

// The first trader record in 2 ... traderHighest whose 25-character name `matches`, or 0.
template <typename Match>
int firstTraderRecord(const Market& m, Match matches) {
  static const std::string kFreeName(kTraderNameLength, ' ');
  RecordBuffer buffer;
  for (int record = 2; record <= m.traderHighest; ++record) {
    const std::optional<RecordView> v = viewRecord(m.traders, record, buffer);
    // A record the file does not reach counts as free.
    const std::string_view name =
        v ? std::string_view(reinterpret_cast<const char*>(v->data()) + kTraderNameOffset, kTraderNameLength)
          : std::string_view(kFreeName);
    if (matches(name)) return record;
  }
  return 0;
}

}  // namespace

int findTrader(const Market& m, const std::string& paddedName) {
  const std::string name = padText(paddedName, kTraderNameLength);
  if (name == std::string(kTraderNameLength, ' ')) return 0;  // blank names are free records
  return firstTraderRecord(m, [&](std::string_view n) { return n == name; });
}

int freeTraderRecord(const Market& m) {
  const int free = firstTraderRecord(m, [](std::string_view n) { return n.find_first_not_of(' ') == n.npos; });
  return free != 0 ? free : m.traderHighest + 1;
}

std::vector<int> positionRecordsWith(const RecordFile& f, int highestRecord, PositionField field, std::int16_t value) {
  static_assert(kOwnerTraderOffset == kOptionTraderOffset && kOwnerCompanyOffset == kOptionCompanyOffset);
  if (f.recordLength != kOwnerRecordLength && f.recordLength != kOptionRecordLength) {
    throwFailure(kFailBadFileMode, f.path + ": no share positions or option holdings");
  }
  const int offset = field == PositionField::trader ? kOwnerTraderOffset : kOwnerCompanyOffset;
  std::vector<int> found;
  Bytes block;
  const RecordRun run = readRecordRun(f, 2, highestRecord, block);
  const std::size_t length = static_cast<std::size_t>(f.recordLength);
  for (std::size_t k = 0; k < run.records; ++k) {
    if (getInt16Le(RecordView(run.bytes + k * length, length), offset) == value) found.push_back(static_cast<int>(k) + 2);
  }
  if (value == 0) {
    for (int record = static_cast<int>(run.records) + 2; record <= highestRecord; ++record) found.push_back(record);
  }
  return found;
}

std::vector<int> traderPositionRecords(const Market& m, int r) {
  return positionRecordsWith(m.owners, m.ownerHighest, PositionField::trader, static_cast<std::int16_t>(r));
}

std::vector<int> traderOptionRecords(const Market& m, int r) {
  return positionRecordsWith(m.options, m.optionHighest, PositionField::trader, static_cast<std::int16_t>(r));
}

std::vector<int> companyPositionRecords(const Market& m, int c) {
  return positionRecordsWith(m.owners, m.ownerHighest, PositionField::company, static_cast<std::int16_t>(c));
}

std::vector<int> companyOptionRecords(const Market& m, int c) {
  return positionRecordsWith(m.options, m.optionHighest, PositionField::company, static_cast<std::int16_t>(c));
}

int takeRecord(const RecordFile& f, std::int16_t& highestRecord) {
  RecordBuffer buffer;
  for (int record = 2; record <= highestRecord; ++record) {
    const std::optional<RecordView> b = viewRecord(f, record, buffer);
    // A record the file does not reach yet is as free as one marked free.
    if (!b || decodeCountHeader(*b).highestRecord == 0) return record;
  }
  if (highestRecord == INT16_MAX) throwFailure(kFailOverflow, f.path + ": no record number left");
  const std::int16_t grown = static_cast<std::int16_t>(highestRecord < 1 ? 2 : highestRecord + 1);
  writeCountHeader(f, grown);
  highestRecord = grown;
  return grown;
}

namespace {

constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

bool isLeapYear(int twoDigitYear) { return twoDigitYear % 4 == 0; }

}  // namespace

int dayNumber(int month, int day, int year, int startYear) {
  year %= 100;
  int days = day + kDaysBeforeMonth[((month - 1) % 12 + 12) % 12] + (isLeapYear(year) && month > 2 ? 1 : 0);
  if (year < startYear) year += 100;
  for (int y = startYear; y < year; ++y) days += isLeapYear(y) ? 366 : 365;
  return days;
}

int todayDayNumber(const Market& m, const ClockReading& now) {
  return dayNumber(now.month, now.day, now.year, static_cast<int>(std::floor(m.startYear)));
}

int todayDayNumber(const Market& m) { return todayDayNumber(m, readClock()); }
