#pragma once
// The four main data files of a market with their cached counts, over the
// store's record files.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "market/market_store.h"
#include "market/records.h"
#include "platform/clock.h"
#include "platform/failure.h"

struct Market {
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
Market openMarket(PricesOutsideRule prices = PricesOutsideRule::refused);
void closeMarket(Market& m);
// Reads the counts and header fields that Market caches from the files
// (every transaction and refresh does it again: no count outlives one).
void readCachedCounts(Market& m);

MarketHeader readMarketHeader(const Market& m);
void writeMarketHeader(const Market& m, const MarketHeader& r);
IndexRecord readIndexRecord(const Market& m);
void writeIndexRecord(const Market& m, const IndexRecord& r);
CompanyRecord readCompany(const Market& m, int record);
void writeCompany(const Market& m, int record, const CompanyRecord& r);
TraderFileHeader readTraderFileHeader(const Market& m);
void writeTraderFileHeader(const Market& m, const TraderFileHeader& r);
// The data-record readers and writers refuse record numbers below 2 (Failure 5):
// nothing but its header is ever written into record 1 of a file.
TraderRecord readTrader(const Market& m, int record);
void writeTrader(const Market& m, int record, const TraderRecord& r);
SharePosition readPosition(const Market& m, int record);
void writePosition(const Market& m, int record, const SharePosition& r);
OptionPosition readOption(const Market& m, int record);
void writeOption(const Market& m, int record, const OptionPosition& r);

// The company record (3 ... companyCount + 2) whose symbol equals the whole text, or 0.
int findCompany(const Market& m, const std::string& symbol);
// The trader record whose 25-character name equals `paddedName`, or 0.
int findTrader(const Market& m, const std::string& paddedName);
// Which field of a share position or option holding a scan looks at.
enum class PositionField { trader, company };
// The data records 2 ... highestRecord of QXOWNERS.dat or QXOPTION.dat, in
// file order, whose trader (or company) field holds `value`, found from those
// two bytes alone; a record the file does not reach yet is free (all zeros).
std::vector<int> positionRecordsWith(const RecordFile& f, int highestRecord, PositionField field, std::int16_t value);
// The share positions and option holdings of trader record `r`, in record order.
std::vector<int> traderPositionRecords(const Market& m, int r);
std::vector<int> traderOptionRecords(const Market& m, int r);
// The share positions and option holdings of company record `c`, in record order.
std::vector<int> companyPositionRecords(const Market& m, int c);
std::vector<int> companyOptionRecords(const Market& m, int c);

// The first free trader record in 2 ... traderHighest, or traderHighest + 1 (not yet written).
int freeTraderRecord(const Market& m);
// A free record (first int16 = 0) among 2 ... highestRecord, or else highestRecord
// raised by one and written into record 1. The caller fills the record.
int takeRecord(const RecordFile& f, std::int16_t& highestRecord);

// Day count since 1 January of the start year (two-digit years, leap years divisible by 4).
int dayNumber(int month, int day, int year, int startYear);
int todayDayNumber(const Market& m, const ClockReading& now);
int todayDayNumber(const Market& m);
