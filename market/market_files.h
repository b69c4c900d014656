#pragma once
// Random-access record files in the current directory and the four main
// data files with their cached counts.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "market/records.h"
#include "platform/clock.h"
#include "platform/failure.h"

constexpr const char* kStocksFileName = "QXSTOCKS.dat";
constexpr const char* kTradersFileName = "QXTRADER.dat";
constexpr const char* kOwnersFileName = "QXOWNERS.dat";
constexpr const char* kOptionsFileName = "QXOPTION.dat";
constexpr const char* kBrokerMessagesFileName = "QXPMSG.dat";
constexpr const char* kSysopLogFileName = "QXSMSG.dat";
constexpr const char* kNewsFileName = "QXNEWS.dat";
// The seven data files of a market, in the order setup makes them.
constexpr const char* kDataFileNames[] = {kStocksFileName,  kTradersFileName,        kOwnersFileName, kOptionsFileName,
                                          kSysopLogFileName, kBrokerMessagesFileName, kNewsFileName};

// The path of `name` in `folder`, matched without regard to letter case; the
// name itself when no such file exists yet.
std::string findFileIgnoringCase(const std::string& name, const std::string& folder = ".");

// A whole data file read in one go. Reads and writes of the RecordFiles that
// share it go to this copy; inside a market transaction the writes stay here
// (with the bytes of the records they replace) until the transaction commits them.
struct FileCopy {
  std::string path;
  int fd = -1;                      // its own descriptor, for the commit
  int recordLength = 0;
  Bytes bytes;                      // the file with the transaction's changes
  std::map<int, Bytes> before;      // record n as it was, for each record the transaction changed that the file held
  std::size_t sizeOnDisk = 0;       // when read or last committed
  std::vector<bool> changed;        // element n: record n was written by the transaction
  bool inTransaction = false;
  FileCopy() = default;
  FileCopy(const FileCopy&) = delete;
  FileCopy& operator=(const FileCopy&) = delete;
  ~FileCopy();
};

// An open record file; closes itself. Moves, never copies.
struct RecordFile {
  int fd = -1;
  int recordLength = 0;
  std::string path;
  std::shared_ptr<FileCopy> copy;   // set: every read and write uses the copy
  RecordFile() = default;
  RecordFile(int openFd, int length, std::string name) : fd(openFd), recordLength(length), path(std::move(name)) {}
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();
};

enum class OpenMode { existing, createEmpty };
// Throws Failure (53 for a missing file in OpenMode::existing, 70 ...). Inside
// a market transaction an existing file joins it (market_transaction.h).
RecordFile openRecordFile(const std::string& name, int recordLength, OpenMode mode);
void closeRecordFile(RecordFile& f);
// Reads the whole file into a copy of its own that later reads use; views of
// the copy it replaces end.
void readWholeFile(RecordFile& f);
// Whole records in the file.
int recordCount(const RecordFile& f);
// The file's length in bytes.
std::size_t fileSize(const RecordFile& f);
// Room for the longest record of any data file.
using RecordBuffer = std::array<std::uint8_t, kStockRecordLength>;
// Record n (from 1) where it lies in the file's whole copy, or else read into
// `buffer`; nothing when the file ends before it. The view lasts until the
// file or `buffer` is next written.
std::optional<RecordView> viewRecord(const RecordFile& f, int n, RecordBuffer& buffer);
// Record n (from 1), or nothing when the file ends before it.
std::optional<Bytes> readRecordBytes(const RecordFile& f, int n);
// Writes record n whole; writing the record after the last extends the file. Throws Failure.
void writeRecordBytes(const RecordFile& f, int n, const Bytes& record);

struct MarketFiles {
  RecordFile options, stocks, owners, traders;
  // Read again by every transaction and refresh; written back to record 1 when a record is appended.
  std::int16_t optionHighest = 0;
  std::int16_t ownerHighest = 0;
  std::int16_t traderHighest = 0;
  float startYear = 0;
  float startDay = 0;
  float lastMarketDay = 0;
  float currentSlot = 0;
  std::int16_t companyCount = 0;
  std::int16_t primeRateStep = 0;
  bool rolledBack = false;   // a stopped program's unfinished change was undone on the way
  bool switchFinished = false;  // a stopped setup's switch to a new market was finished on the way
};

// Whether the opening checks pass a company whose price is a number outside
// the price rule. Earlier releases' editor set such prices; the editor opens
// such a market so that the sysop can set them within the rule, every other
// program refuses it.
enum class PricesOutsideRule { refused, passed };

// Finishes a switch to a new market a stopped setup left (market_switch.h),
// rolls back a change a stopped program left unfinished, opens QXOPTION.dat,
// QXSTOCKS.dat, QXOWNERS.dat and QXTRADER.dat, in that order, reads them whole
// with their counts and checks them (market_validation.h). Throws Failure of
// the kind notSetUp when a file is missing or too short to hold its header
// records, of the kind damaged for files that cannot be this market's.
MarketFiles openMarketFiles(PricesOutsideRule prices = PricesOutsideRule::refused);
void closeMarketFiles(MarketFiles& m);
// Reads the counts and header fields that MarketFiles caches from the files
// (every transaction and refresh does it again: no count outlives one).
void readCachedCounts(MarketFiles& m);

MarketHeader readMarketHeader(const MarketFiles& m);
void writeMarketHeader(const MarketFiles& m, const MarketHeader& r);
IndexRecord readIndexRecord(const MarketFiles& m);
void writeIndexRecord(const MarketFiles& m, const IndexRecord& r);
CompanyRecord readCompany(const MarketFiles& m, int record);
void writeCompany(const MarketFiles& m, int record, const CompanyRecord& r);
TraderFileHeader readTraderFileHeader(const MarketFiles& m);
void writeTraderFileHeader(const MarketFiles& m, const TraderFileHeader& r);
// The data-record readers and writers refuse record numbers below 2 (Failure 5):
// nothing but its header is ever written into record 1 of a file.
TraderRecord readTrader(const MarketFiles& m, int record);
void writeTrader(const MarketFiles& m, int record, const TraderRecord& r);
SharePosition readPosition(const MarketFiles& m, int record);
void writePosition(const MarketFiles& m, int record, const SharePosition& r);
OptionPosition readOption(const MarketFiles& m, int record);
void writeOption(const MarketFiles& m, int record, const OptionPosition& r);

// Writes `highestRecord` into record 1 of an owners, options or broker-message file.
void writeCountHeader(const RecordFile& f, std::int16_t highestRecord);

// The company record (3 ... companyCount + 2) whose symbol equals the whole text, or 0.
int findCompany(const MarketFiles& m, const std::string& symbol);
// The trader record whose 25-character name equals `paddedName`, or 0.
int findTrader(const MarketFiles& m, const std::string& paddedName);
// Which field of a share position or option holding a scan looks at.
enum class PositionField { trader, company };
// The data records 2 ... highestRecord of QXOWNERS.dat or QXOPTION.dat, in
// file order, whose trader (or company) field holds `value`, found from those
// two bytes alone; a record the file does not reach yet is free (all zeros).
std::vector<int> positionRecordsWith(const RecordFile& f, int highestRecord, PositionField field, std::int16_t value);
// The share positions and option holdings of trader record `r`, in record order.
std::vector<int> traderPositionRecords(const MarketFiles& m, int r);
std::vector<int> traderOptionRecords(const MarketFiles& m, int r);
// The share positions and option holdings of company record `c`, in record order.
std::vector<int> companyPositionRecords(const MarketFiles& m, int c);
std::vector<int> companyOptionRecords(const MarketFiles& m, int c);

// The first free trader record in 2 ... traderHighest, or traderHighest + 1 (not yet written).
int freeTraderRecord(const MarketFiles& m);
// A free record (first int16 = 0) among 2 ... highestRecord, or else highestRecord
// raised by one and written into record 1. The caller fills the record.
int takeRecord(const RecordFile& f, std::int16_t& highestRecord);

// Day count since 1 January of the start year (two-digit years, leap years divisible by 4).
int dayNumber(int month, int day, int year, int startYear);
int todayDayNumber(const MarketFiles& m, const ClockReading& now);
int todayDayNumber(const MarketFiles& m);
