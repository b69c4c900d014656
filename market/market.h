#pragma once
// The one decoded market: the four main data files of the store
// (market_store.h) and their records, each decoded once per read of the
// files, the first time it is asked for. Every program works on it: the door,
// the editor, maintenance and setup.
//
// Writers change the decoded record and mark it; the transaction
// (market_transaction.h) encodes every marked record once into the store
// before its commit, and a rollback or refusal drops the decoded changes with
// the store's. Outside a transaction a write reaches the file at once. The
// counts are the ones the files keep: the market header's company count and
// the highest-record headers of the trader, owners and options files.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "market/market_store.h"
#include "market/records.h"
#include "platform/clock.h"
#include "platform/failure.h"

// Where a decoded record stands against the bytes of its file.
enum class RecordState : std::uint8_t { unread, decoded, changed };

// Which records of one file are decoded since the files were read, and where:
// the decoded ones lie in the order first asked for, so a door that looks at
// a few of 32,000 traders decodes and holds a few.
constexpr std::size_t kPlacesPerPage = 128;
struct DecodedPlaces {
  // Per record number n at [n / kPlacesPerPage][n % kPlacesPerPage]: 1 + its
  // place, 0 when not decoded; a page is made when a record of it is first decoded.
  std::vector<std::vector<std::int32_t>> placePages;
  std::vector<int> numbers;            // per place: the record number
  std::vector<RecordState> states;     // per place: decoded or changed
  std::vector<int> changed;            // the places marked changed, to be encoded
  bool inRecordOrder = true;           // numbers rising with the place: place order is record order
};

// The record numbers of one file's holdings grouped by the trader (or the
// company) they name, from one scan of the file: key k's records are
// records[start[k] ... start[k + 1]) in record order. Built when first asked
// for; a holding freed since stays in its group (the lookups look at the
// record as it is now), a holding given to another trader or company makes
// it stale.
struct HoldingsIndex {
  bool built = false;
  int lookups = 0;   // since the files were read: the first few scan the file instead

  std::vector<int> start;
  std::vector<int> records;
};

struct Market {
  RecordFile optionFile, stockFile, ownerFile, traderFile;
  bool rolledBack = false;      // a stopped program's unfinished change was undone on the way
  bool switchFinished = false;  // a stopped setup's switch to a new market was finished on the way

  // Decoded at every read of the files: records 1 and 2 of QXSTOCKS.dat and
  // record 1 of the other three.
  MarketHeader header;
  IndexRecord index;
  TraderFileHeader traderHeader;
  CountHeader ownerHeader, optionHeader;
  bool headerChanged = false, indexChanged = false, traderHeaderChanged = false;
  bool ownerHeaderChanged = false, optionHeaderChanged = false;

  // The data records decoded since the files were read, in the order first
  // asked for; in record order (company c at [c - 3], trader r at [r - 2] ...)
  // after decodeAllRecords and in a market held in memory (holdDecodedRecords).
  mutable std::vector<CompanyRecord> companies;
  mutable std::vector<TraderRecord> traders;
  mutable std::vector<SharePosition> positions;
  mutable std::vector<OptionPosition> options;
  mutable DecodedPlaces companyPlaces, traderPlaces, positionPlaces, optionPlaces;
  mutable bool recordsChanged = false;            // some data record is marked changed

  mutable HoldingsIndex positionsByTrader, positionsByCompany, optionsByTrader, optionsByCompany;

  // Record n decoded, to be changed in place and then marked with save...().
  CompanyRecord& company(int c);
  TraderRecord& trader(int r);
  SharePosition& position(int p);
  OptionPosition& option(int o);
  int firstCompany() const { return 3; }
  int lastCompany() const { return header.companyCount + 2; }
  int lastTrader() const { return traderHeader.highestRecord; }
  int lastPosition() const { return ownerHeader.highestRecord; }
  int lastOption() const { return optionHeader.highestRecord; }
};

// Whether the opening checks pass a company whose price is a number outside
// the price rule. Earlier releases' editor set such prices; the editor opens
// such a market so that the sysop can set them within the rule, every other
// program refuses it.
enum class PricesOutsideRule { refused, passed };

// Finishes a switch to a new market a stopped setup left (market_switch.h),
// rolls back a change a stopped program left unfinished, opens QXOPTION.dat,
// QXSTOCKS.dat, QXOWNERS.dat and QXTRADER.dat, in that order, reads them whole
// and checks them (market_validation.h). Throws Failure of the kind notSetUp
// when a file is missing or too short to hold its header records, of the kind
// damaged for files that cannot be this market's.
Market openMarket(PricesOutsideRule prices = PricesOutsideRule::refused);
void closeMarket(Market& m);
// Decodes the header records of the files as just read, and forgets every
// data record decoded before (the store calls it after each read of the files).
void readMarketHeaders(Market& m);
// Forgets the decoded records and their marks: the next reads decode the files' bytes.
void forgetDecodedRecords(Market& m);
// A market held in memory alone (no files): the vectors as they are now are
// its records, the counts set from their lengths, the holdings looked up anew.
void holdDecodedRecords(Market& m);
// The four main files of `m` as the store reads them.
std::array<RecordFile*, 4> marketFiles(Market& m);

// The counts the files keep.
inline int companyCount(const Market& m) { return m.header.companyCount; }
inline int traderHighest(const Market& m) { return m.traderHeader.highestRecord; }
inline int ownerHighest(const Market& m) { return m.ownerHeader.highestRecord; }
inline int optionHighest(const Market& m) { return m.optionHeader.highestRecord; }

MarketHeader readMarketHeader(const Market& m);
void writeMarketHeader(Market& m, const MarketHeader& r);
IndexRecord readIndexRecord(const Market& m);
void writeIndexRecord(Market& m, const IndexRecord& r);
CompanyRecord readCompany(const Market& m, int record);
void writeCompany(Market& m, int record, const CompanyRecord& r);
TraderFileHeader readTraderFileHeader(const Market& m);
void writeTraderFileHeader(Market& m, const TraderFileHeader& r);
// The data-record readers and writers refuse record numbers below 2 (Failure 5):
// nothing but its header is ever written into record 1 of a file. A record
// the file does not reach yet, up to the header's count, reads as free.
TraderRecord readTrader(const Market& m, int record);
void writeTrader(Market& m, int record, const TraderRecord& r);
SharePosition readPosition(const Market& m, int record);
void writePosition(Market& m, int record, const SharePosition& r);
OptionPosition readOption(const Market& m, int record);
void writeOption(Market& m, int record, const OptionPosition& r);
// Sets the highest-record count of QXOWNERS.dat or QXOPTION.dat.
void writeOwnerHighest(Market& m, std::int16_t highestRecord);
void writeOptionHighest(Market& m, std::int16_t highestRecord);

// Marks a record changed in place (through m.company(c) ...) to be written.
void saveHeader(Market& m);
void saveIndex(Market& m);
void saveCompany(Market& m, int c);
void saveTrader(Market& m, int r);
void savePosition(Market& m, int p);
void saveOption(Market& m, int o);
// Encodes every record marked changed into the store's files, once each, in
// record order (nothing for a market in memory without files).
void encodeChangedRecords(Market& m);
// Decodes every record up to the files' counts: the vectors of `m` then hold
// each file whole (maintenance goes through all of them).
void decodeAllRecords(Market& m);

// Every trader record decoded, in record order (traders[k] is record k + 2):
// m.traders, to be changed in place and marked with saveTrader.
std::vector<TraderRecord>& allTraders(Market& m);

// The company record (3 ... companyCount + 2) whose symbol equals the whole text, or 0.
int findCompany(const Market& m, const std::string& symbol);
// The trader record whose 25-character name equals `paddedName`, or 0.
int findTrader(const Market& m, const std::string& paddedName);
// The share positions and option holdings of trader record `r`, in record order.
std::vector<int> traderPositionRecords(const Market& m, int r);
std::vector<int> traderOptionRecords(const Market& m, int r);
// The share positions and option holdings of company record `c` (held by a
// trader), in record order.
std::vector<int> companyPositionRecords(const Market& m, int c);
std::vector<int> companyOptionRecords(const Market& m, int c);

// Every share position of trader `r` freed, its shares taken off the
// company's sharesOutstanding; every option of his freed.
void freeTraderHoldings(Market& m, int r);
// Trader `r` gone: his name to blanks (a free record stays as it is), his
// holdings freed. His broker messages live in a file of their own: the caller
// drops them.
void deleteTraderRecords(Market& m, int r);

// The first free trader record in 2 ... traderHighest, or traderHighest + 1 (not yet written).
int freeTraderRecord(const Market& m);
// A free record among 2 ... the file's count, or else the count raised by one
// (and written into record 1). The caller fills the record.
int takePositionRecord(Market& m);
int takeOptionRecord(Market& m);

// Day count since 1 January of the start year (two-digit years, leap years divisible by 4).
int dayNumber(int month, int day, int year, int startYear);
int todayDayNumber(const Market& m, const ClockReading& now);
int todayDayNumber(const Market& m);
