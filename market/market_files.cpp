/*
 * Reads and writes fixed-length records by number straight in the market's data files, and builds
 * the typed market operations on top. Typed readers go through readExisting to readRecordBytes and
 * then a decoder; writers encode first and end in writeRecordBytes. openMarketFiles opens the four
 * files, caches their counts in MarketFiles and validates them. The searches run up to those
 * cached counts, so readCachedCounts has to run before them and again whenever a header may have
 * changed.
 */
#include "market/market_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>

#include "market/market_validation.h"
#include "platform/failure.h"
#include "platform/file_names.h"

std::string findFileIgnoringCase(const std::string& name, const std::string& folder) {
  return findPathIgnoringCase(folder == "." ? name : folder + "/" + name);
}

// The mode 0660 counts only when O_CREAT makes the file, and the umask can narrow it further.
// O_CLOEXEC keeps the descriptor from programs started later. With createEmpty an existing file
// loses its contents at once.
RecordFile openRecordFile(const std::string& name, int recordLength, OpenMode mode) {
  RecordFile f;
  f.recordLength = recordLength;
  f.path = findFileIgnoringCase(name);
  const int flags = O_RDWR | O_CLOEXEC | (mode == OpenMode::createEmpty ? O_CREAT | O_TRUNC : 0);
  do {
    f.fd = open(f.path.c_str(), flags, 0660);  // the stock file holds the editor password
  } while (f.fd < 0 && errno == EINTR);
  if (f.fd < 0) throwErrnoFailure(errno, f.path);
  // A file made anew over an old one keeps the old one's mode: take other users' access away.
  struct stat st{};
  // For example, an old file of mode 0664 becomes 0660.
  if (mode == OpenMode::createEmpty && fstat(f.fd, &st) == 0 && (st.st_mode & S_IRWXO) != 0) {
    (void)fchmod(f.fd, st.st_mode & 0770);  // not the owner: nothing more can be done here
  }
  return f;
}

// Setting the descriptor to -1 makes a second call harmless, and lets closeMarketFiles run over
// files that were never opened.
void closeRecordFile(RecordFile& f) {
  if (f.fd >= 0) close(f.fd);
  f.fd = -1;
}

// The division drops an unfinished record at the end: 250 bytes at a record length of 100 count as
// 2.
int recordCount(const RecordFile& f) {
  struct stat st{};
  if (fstat(f.fd, &st) != 0) throwErrnoFailure(errno, f.path);
  return static_cast<int>(st.st_size / f.recordLength);
}

// A record that is only partly in the file counts as absent, just like one wholly past the end.
// pread may return fewer bytes than asked, so the loop continues until the record is full.
std::optional<Bytes> readRecordBytes(const RecordFile& f, int n) {
  if (n < 1) return std::nullopt;
  Bytes b(f.recordLength);
  // Widened to off_t before multiplying, so a large file cannot overflow int. Record 3 of length
  // 100 starts at byte 200.
  const off_t start = static_cast<off_t>(n - 1) * f.recordLength;
  std::size_t done = 0;
  while (done < b.size()) {
    const ssize_t got = pread(f.fd, b.data() + done, b.size() - done, start + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throwErrnoFailure(errno, f.path);
    if (got == 0) return std::nullopt;  // the file ends before the record does
    done += static_cast<std::size_t>(got);
  }
  return b;
}

// The length must match exactly, since a longer record would run into the next one. Writing beyond
// the end of the file leaves a gap that reads as zeros.
void writeRecordBytes(const RecordFile& f, int n, const Bytes& record) {
  if (n < 1) throwFailure(kFailIllegalFunctionCall, f.path + ": record number " + std::to_string(n));
  if (static_cast<int>(record.size()) != f.recordLength) {
    throwFailure(kFailBadFileMode, f.path + ": record of " + std::to_string(record.size()) + " bytes");
  }
  const off_t start = static_cast<off_t>(n - 1) * f.recordLength;
  std::size_t done = 0;
  while (done < record.size()) {
    const ssize_t put =
        pwrite(f.fd, record.data() + done, record.size() - done, start + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) throwErrnoFailure(errno, f.path);
    // Without this a write that makes no progress would loop forever; it is reported as a full
    // disk.
    if (put == 0) throwErrnoFailure(ENOSPC, f.path);
    done += static_cast<std::size_t>(put);
  }
}

namespace {

// For records that must be there: absence becomes a failure. Searches that accept a missing record
// call readRecordBytes themselves.
Bytes readExisting(const RecordFile& f, int n) {
  auto b = readRecordBytes(f, n);
  if (!b) throwFailure(kFailInputPastEnd, f.path + ": no record " + std::to_string(n));
  return *b;
}

// Record 1 of every file is its header: data records are 2 ...
void requireDataRecord(const RecordFile& f, int n) {
  if (n < 2) throwFailure(kFailIllegalFunctionCall, f.path + ": data record number " + std::to_string(n));
}

Bytes readDataRecord(const RecordFile& f, int n) {
  requireDataRecord(f, n);
  return readExisting(f, n);
}

void writeDataRecord(const RecordFile& f, int n, const Bytes& record) {
  requireDataRecord(f, n);
  writeRecordBytes(f, n, record);
}

// Opens one of the market's files, which must hold at least its header records.
RecordFile openMarketFile(const char* name, int recordLength, int headerRecords) {
  // Checked before opening so that a missing file is reported as MarketUnavailable under its plain
  // name, not as the errno failure of openRecordFile.
  const std::string path = findFileIgnoringCase(name);
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) throw MarketUnavailable(std::string(name) + " not found");
  RecordFile f = openRecordFile(name, recordLength, OpenMode::existing);
  if (recordCount(f) < headerRecords) {
    closeRecordFile(f);
    throw MarketUnavailable(std::string(name) + " is too short to hold its header");
  }
  return f;
}

}  // namespace

// On any failure the files opened so far are closed and the exception goes on to the caller. The
// stock file needs two records because both its header and its index record are read at once by
// readCachedCounts.
MarketFiles openMarketFiles() {
  MarketFiles m;
  try {
    m.options = openMarketFile(kOptionsFileName, kOptionRecordLength, 1);
    m.stocks = openMarketFile(kStocksFileName, kStockRecordLength, 2);
    m.owners = openMarketFile(kOwnersFileName, kOwnerRecordLength, 1);
    m.traders = openMarketFile(kTradersFileName, kTraderRecordLength, 1);
    readCachedCounts(m);
    validateMarketFiles(m);
  } catch (...) {
    closeMarketFiles(m);
    throw;
  }
  return m;
}

// Requires all four files open. Fields are assigned one after another, so a failure midway leaves
// the earlier ones already renewed.
void readCachedCounts(MarketFiles& m) {
  m.optionHighest = decodeCountHeader(readExisting(m.options, 1)).highestRecord;
  const MarketHeader header = readMarketHeader(m);
  m.startYear = header.startYear;
  m.startDay = header.startDay;
  m.lastMarketDay = header.lastMarketDay;
  m.currentSlot = header.currentSlot;
  m.companyCount = header.companyCount;
  m.primeRateStep = readIndexRecord(m).primeRateStep;
  m.ownerHighest = decodeCountHeader(readExisting(m.owners, 1)).highestRecord;
  m.traderHighest = readTraderFileHeader(m).highestRecord;
}

void closeMarketFiles(MarketFiles& m) {
  closeRecordFile(m.options);
  closeRecordFile(m.stocks);
  closeRecordFile(m.owners);
  closeRecordFile(m.traders);
}

MarketHeader readMarketHeader(const MarketFiles& m) { return decodeMarketHeader(readExisting(m.stocks, 1)); }
// Changes the file only: the fields cached in `m` keep their old values until readCachedCounts
// runs again.
void writeMarketHeader(const MarketFiles& m, const MarketHeader& r) {
  writeRecordBytes(m.stocks, 1, encodeMarketHeader(r));
}
IndexRecord readIndexRecord(const MarketFiles& m) { return decodeIndexRecord(readExisting(m.stocks, 2)); }
void writeIndexRecord(const MarketFiles& m, const IndexRecord& r) {
  writeRecordBytes(m.stocks, 2, encodeIndexRecord(r));
}

// Companies live in records 3 ...; records 1 and 2 are the header and the index.
CompanyRecord readCompany(const MarketFiles& m, int record) {
  if (record < 3) throwFailure(kFailIllegalFunctionCall, m.stocks.path + ": company record " + std::to_string(record));
  return decodeCompanyRecord(readExisting(m.stocks, record));
}
// The lower bound protects the header and index records. There is no upper bound here, and the
// company count is not raised by writing past it.
void writeCompany(const MarketFiles& m, int record, const CompanyRecord& r) {
  if (record < 3) throwFailure(kFailIllegalFunctionCall, m.stocks.path + ": company record " + std::to_string(record));
  writeRecordBytes(m.stocks, record, encodeCompanyRecord(r));
}

TraderFileHeader readTraderFileHeader(const MarketFiles& m) {
  return decodeTraderFileHeader(readExisting(m.traders, 1));
}
void writeTraderFileHeader(const MarketFiles& m, const TraderFileHeader& r) {
  writeRecordBytes(m.traders, 1, encodeTraderFileHeader(r));
}

TraderRecord readTrader(const MarketFiles& m, int record) {
  return decodeTraderRecord(readDataRecord(m.traders, record));
}
void writeTrader(const MarketFiles& m, int record, const TraderRecord& r) {
  writeDataRecord(m.traders, record, encodeTraderRecord(r));
}
SharePosition readPosition(const MarketFiles& m, int record) {
  return decodeSharePosition(readDataRecord(m.owners, record));
}
void writePosition(const MarketFiles& m, int record, const SharePosition& r) {
  writeDataRecord(m.owners, record, encodeSharePosition(r));
}
OptionPosition readOption(const MarketFiles& m, int record) {
  return decodeOptionPosition(readDataRecord(m.options, record));
}
void writeOption(const MarketFiles& m, int record, const OptionPosition& r) {
  writeDataRecord(m.options, record, encodeOptionPosition(r));
}

// The record length tells the trader file apart. Its header has further fields, so it is read,
// changed in one field and written back; the other headers are built anew from the count alone.
void writeCountHeader(const RecordFile& f, std::int16_t highestRecord) {
  if (f.recordLength == kTraderRecordLength) {
    TraderFileHeader header = decodeTraderFileHeader(readExisting(f, 1));
    header.highestRecord = highestRecord;
    writeRecordBytes(f, 1, encodeTraderFileHeader(header));
    return;
  }
  writeRecordBytes(f, 1, encodeCountHeader(CountHeader{highestRecord}, f.recordLength));
}

// Symbols have three characters, so any other length is answered without reading. With
// companyCount 4 the records 3 to 6 are searched.
int findCompany(const MarketFiles& m, const std::string& symbol) {
  if (symbol.size() != 3) return 0;
  for (int record = 3; record <= m.companyCount + 2; ++record) {
    if (readCompany(m, record).symbol() == symbol) return record;
  }
  return 0;
}

namespace {

// The first trader record in 2 ... traderHighest that `matches`, or 0.
template <typename Match>
int firstTraderRecord(const MarketFiles& m, Match matches) {
  for (int record = 2; record <= m.traderHighest; ++record) {
    auto b = readRecordBytes(m.traders, record);
    // A record the file does not reach counts as free.
    if (matches(b ? decodeTraderRecord(*b) : TraderRecord{})) return record;
  }
  return 0;
}

}  // namespace

int findTrader(const MarketFiles& m, const std::string& paddedName) {
  // Padded to the stored width, because names are compared whole with their trailing blanks.
  const std::string name = padText(paddedName, kTraderNameLength);
  if (name == std::string(kTraderNameLength, ' ')) return 0;  // blank names are free records
  return firstTraderRecord(m, [&](const TraderRecord& t) { return t.name == name; });
}

int freeTraderRecord(const MarketFiles& m) {
  const int free = firstTraderRecord(m, [](const TraderRecord& t) { return t.isFree(); });
  // With no free record and traderHighest 5 the answer is 6. Neither the file nor the cached count
  // is changed, so raising the count is left to the caller.
  return free != 0 ? free : m.traderHighest + 1;
}

// The first two bytes decide whether a record is free; decodeCountHeader serves here merely to
// read them. Fill the record before taking another, since until then it still looks free and would
// be handed out again.
int takeRecord(const RecordFile& f, std::int16_t& highestRecord) {
  for (int record = 2; record <= highestRecord; ++record) {
    auto b = readRecordBytes(f, record);
    // A record the file does not reach yet is as free as one marked free.
    if (!b || decodeCountHeader(*b).highestRecord == 0) return record;
  }
  // The count is stored as an int16, so 32767 is the last record number.
  if (highestRecord == INT16_MAX) throwFailure(kFailOverflow, f.path + ": no record number left");
  // A count of 0 or 1 both lead to record 2, the first after the header. The file is written
  // before the caller's count changes, so a failed write leaves that count as it was.
  const std::int16_t grown = static_cast<std::int16_t>(highestRecord < 1 ? 2 : highestRecord + 1);
  writeCountHeader(f, grown);
  highestRecord = grown;
  return grown;
}

namespace {

constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

bool isLeapYear(int twoDigitYear) { return twoDigitYear % 4 == 0; }

}  // namespace

// 1 January of the start year is day 1. A year below startYear belongs to the next century: with
// startYear 98, 1 March of year 0 gives 1 + 59 + 1 = 61, the year becomes 100, and 98 and 99 add
// 365 each, making 791.
int dayNumber(int month, int day, int year, int startYear) {
  year %= 100;
  // The double modulo keeps the table index within 0 to 11 for any month, even zero or negative.
  // The leap day counts only from March on.
  int days = day + kDaysBeforeMonth[((month - 1) % 12 + 12) % 12] + (isLeapYear(year) && month > 2 ? 1 : 0);
  if (year < startYear) year += 100;
  for (int y = startYear; y < year; ++y) days += isLeapYear(y) ? 366 : 365;
  return days;
}

// startYear is kept as a float, so it is floored to a whole year first.
int todayDayNumber(const MarketFiles& m, const ClockReading& now) {
  return dayNumber(now.month, now.day, now.year, static_cast<int>(std::floor(m.startYear)));
}

int todayDayNumber(const MarketFiles& m) { return todayDayNumber(m, readClock()); }
