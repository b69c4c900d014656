#pragma once
// The record layouts of the seven data files. Every field is encoded and
// decoded explicitly, little-endian, at its offset (see the *_layout.h
// offsets in the .cpp files); decoding a buffer of the wrong length throws.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
// A record's bytes where they already are (in a file held whole, or in Bytes).
using RecordView = std::span<const std::uint8_t>;

constexpr int kStockRecordLength = 320;
constexpr int kTraderRecordLength = 48;
constexpr int kOwnerRecordLength = 12;
constexpr int kOptionRecordLength = 16;
constexpr int kBrokerMessageRecordLength = 78;
constexpr int kLogLineRecordLength = 72;   // QXSMSG.dat and QXNEWS.dat

constexpr int kHistorySlots = 60;
constexpr int kTraderNameLength = 25;
constexpr int kNameFieldLength = 32;
constexpr int kMessageTextLength = 74;
constexpr int kLineTextLength = 72;

// Slot i (1 ... 60) of the ring is element i - 1.
using PriceHistory = std::array<float, kHistorySlots>;

// Record 1 of QXSTOCKS.dat.
struct MarketHeader {
  std::string editorPassword;   // text(32)
  float startYear = 0;          // two-digit year
  float startDay = 0;
  float lastMarketDay = 0;
  float currentSlot = 0;        // 1 ... 60
  std::int16_t companyCount = 0;
  std::int16_t sysopLogSwitch = 0;
};

// Record 2 of QXSTOCKS.dat.
struct IndexRecord {
  std::string nameField;        // text(32), "Market Value Index"
  float totalMarketValue = 0;
  float high60 = 0;
  float low60 = 0;
  float price = 0;              // sum of all companies' current prices
  std::int16_t trend = 0;
  std::int16_t daysSinceNews = 0;
  std::int16_t primeRateStep = 0;  // prime rate = 7 + 0.5 * step
  PriceHistory history{};
};

// The prime rate in percent that an index record's step stands for.
inline float primeRate(int primeRateStep) { return 7.0f + 0.5f * static_cast<float>(primeRateStep); }
// The steps the rate moves between: 7.0 to 13.0 percent.
constexpr int kLowestPrimeRateStep = 0;
constexpr int kHighestPrimeRateStep = 12;

// Records 3 ... companyCount + 2 of QXSTOCKS.dat.
struct CompanyRecord {
  std::string nameField;        // text(32): symbol (3), blank, name (28)
  float sharesOutstanding = 0;
  float high60 = 0;
  float low60 = 0;
  float price = 0;
  std::int16_t trend = 0;
  std::int16_t daysSinceNews = 0;
  std::int16_t unused52 = 0;
  PriceHistory history{};

  std::string symbol() const { return nameField.substr(0, 3); }        // first 3 characters
  std::string displayName() const { return nameField.substr(4); }      // characters 5 ... 32
};

// Record 1 of QXTRADER.dat.
struct TraderFileHeader {
  std::int16_t highestRecord = 0;
  float startingCash = 0;
  float inactiveDays = 0;
};

// Records 2 ... of QXTRADER.dat; a name of 25 blanks is a free record.
struct TraderRecord {
  std::string name;             // text(25)
  std::int16_t lastOnDay = 0;
  float cash = 0;
  float netWorth = 0;
  float returnRate = 0;
  std::int16_t joinedDay = 0;
  std::int16_t marginCalls = 0;
  std::int16_t nextRanked = 0;

  bool isFree() const { return name.find_first_not_of(' ') == std::string::npos; }  // all blanks
};

// Record 1 of QXOWNERS.dat, QXOPTION.dat and QXPMSG.dat.
struct CountHeader {
  std::int16_t highestRecord = 0;
};

// Records 2 ... of QXOWNERS.dat; trader 0 = free.
struct SharePosition {
  std::int16_t trader = 0;
  std::int16_t company = 0;
  std::int16_t shares = 0;      // negative = short
  std::int16_t tradeDay = 0;
  float averagePrice = 0;

  // Freed: who, what and how many go to 0; the trade day and price stay in the bytes.
  void markFree() {
    trader = 0;
    company = 0;
    shares = 0;
  }
};

// Records 2 ... of QXOPTION.dat; trader 0 = free.
struct OptionPosition {
  std::int16_t trader = 0;
  std::int16_t company = 0;
  std::int16_t quantity = 0;
  std::int16_t expiryMonth = 0;
  std::int16_t strike = 0;
  std::string kind = "  ";      // "CA", "PU", or two blanks when free
  float premiumPaid = 0;
};

// Records 2 ... of QXPMSG.dat; trader 0 = free.
struct BrokerMessage {
  std::int16_t trader = 0;
  std::int16_t unread = 0;
  std::string text;             // text(74)
};

// Fixed-width text: store pads with blanks or cuts.
std::string padText(const std::string& text, std::size_t width);

Bytes encodeMarketHeader(const MarketHeader& r);
MarketHeader decodeMarketHeader(RecordView b);
Bytes encodeIndexRecord(const IndexRecord& r);
IndexRecord decodeIndexRecord(RecordView b);
Bytes encodeCompanyRecord(const CompanyRecord& r);
CompanyRecord decodeCompanyRecord(RecordView b);
Bytes encodeTraderFileHeader(const TraderFileHeader& r);
TraderFileHeader decodeTraderFileHeader(RecordView b);
Bytes encodeTraderRecord(const TraderRecord& r);
TraderRecord decodeTraderRecord(RecordView b);
Bytes encodeCountHeader(const CountHeader& r, int recordLength);  // rest as the file's header wants it
CountHeader decodeCountHeader(RecordView b);
Bytes encodeSharePosition(const SharePosition& r);
SharePosition decodeSharePosition(RecordView b);
Bytes encodeOptionPosition(const OptionPosition& r);
OptionPosition decodeOptionPosition(RecordView b);
Bytes encodeBrokerMessage(const BrokerMessage& r);
BrokerMessage decodeBrokerMessage(RecordView b);
// The same encodings into `b`, its room reused: maintenance encodes every
// record of the big files, and one buffer serves them all.
void encodeTraderRecordInto(const TraderRecord& r, Bytes& b);
void encodeSharePositionInto(const SharePosition& r, Bytes& b);
void encodeOptionPositionInto(const OptionPosition& r, Bytes& b);
// Record 1 of the line files: the int16 then 70 blanks; the other records: text(72).
Bytes encodeLineFileHeader(std::int16_t value);
std::int16_t decodeLineFileHeader(RecordView b);
Bytes encodeLine(const std::string& text);
std::string decodeLine(RecordView b);
