/*
 * Turns each kind of market record into its fixed-length bytes and back, field by field at the
 * offsets of the layout headers. Encoders begin with a full-length buffer of zeros, or of blanks
 * for the line files, so bytes that no field covers have a known value. Decoders check the length
 * before they read. The index and the companies pass through one shared set of fields, and count
 * headers through the encoder of their file's own records. Field values are not judged here;
 * validateMarketFiles and the callers do that.
 */
#include "market/records.h"

#include "market/byte_coding.h"
#include "market/message_layout.h"
#include "market/position_layout.h"
#include "market/stock_layout.h"
#include "market/trader_layout.h"
#include "platform/failure.h"

namespace {

// The decoders read at fixed offsets, so a record of another length has to stop here. Length does
// not tell the kind: the market header, the index and a company are equally long, and the caller
// must choose the decoder by record number.
void requireLength(RecordView b, int length, const char* what) {
  if (static_cast<int>(b.size()) != length) {
    throwFailure(kFailInputPastEnd, std::string(what) + " record of " + std::to_string(b.size()) +
                                        " bytes, " + std::to_string(length) + " expected");
  }
}

void putHistory(Bytes& b, const PriceHistory& h) {
  // Slots count from 1 in the file layout and from 0 in the array. getHistory mirrors this, and
  // the two must change together.
  for (int slot = 1; slot <= kHistorySlots; ++slot) putSingleLe(b, historySlotOffset(slot), h[slot - 1]);
}

PriceHistory getHistory(RecordView b) {
  PriceHistory h{};
  for (int slot = 1; slot <= kHistorySlots; ++slot) h[slot - 1] = getSingleLe(b, historySlotOffset(slot));
  return h;
}

}  // namespace

std::string padText(const std::string& text, std::size_t width) {
  // Cuts before it pads, so the result is exactly `width` long: at width 5, "AB" gains three
  // blanks and "ABCDEFG" becomes "ABCDE".
  std::string t = text.substr(0, width);
  t.resize(width, ' ');
  return t;
}

Bytes encodeMarketHeader(const MarketHeader& r) {
  Bytes b(kStockRecordLength, 0);
  // The password lies where the index and the companies have their name field.
  putText(b, kStockNameOffset, kNameFieldLength, r.editorPassword);
  // Year, days and slot are stored as singles though they are whole numbers, which is why the
  // opening checks test them for fractions.
  putSingleLe(b, kHeaderStartYearOffset, r.startYear);
  putSingleLe(b, kHeaderStartDayOffset, r.startDay);
  putSingleLe(b, kHeaderLastMarketDayOffset, r.lastMarketDay);
  putSingleLe(b, kHeaderCurrentSlotOffset, r.currentSlot);
  putInt16Le(b, kHeaderCompanyCountOffset, r.companyCount);
  putInt16Le(b, kHeaderSysopLogSwitchOffset, r.sysopLogSwitch);
  // decodeMarketHeader does not read this word, so a header that is read and written again always
  // has 0 here.
  putInt16Le(b, kStockWord52Offset, 0);
  return b;
}

MarketHeader decodeMarketHeader(RecordView b) {
  requireLength(b, kStockRecordLength, "market header");
  MarketHeader r;
  r.editorPassword = getText(b, kStockNameOffset, kNameFieldLength);
  r.startYear = getSingleLe(b, kHeaderStartYearOffset);
  r.startDay = getSingleLe(b, kHeaderStartDayOffset);
  r.lastMarketDay = getSingleLe(b, kHeaderLastMarketDayOffset);
  r.currentSlot = getSingleLe(b, kHeaderCurrentSlotOffset);
  r.companyCount = getInt16Le(b, kHeaderCompanyCountOffset);
  r.sysopLogSwitch = getInt16Le(b, kHeaderSysopLogSwitchOffset);
  return r;
}

namespace {

// The one layout shared by the index and the company records.
struct StockFields {
  std::string nameField;
  // The two words named by their place differ in meaning: total market value and prime rate step
  // in the index, shares outstanding and an unused word in a company.
  float word32 = 0, high60 = 0, low60 = 0, price = 0;
  std::int16_t trend = 0, daysSinceNews = 0, word52 = 0;
  PriceHistory history{};
};

// The offsets serve both kinds of record, so moving one moves the field in the index and in every
// company.
Bytes encodeStockFields(const StockFields& r) {
  Bytes b(kStockRecordLength, 0);
  putText(b, kStockNameOffset, kNameFieldLength, r.nameField);
  putSingleLe(b, kStockSharesOffset, r.word32);
  putSingleLe(b, kStockHighOffset, r.high60);
  putSingleLe(b, kStockLowOffset, r.low60);
  putSingleLe(b, kStockPriceOffset, r.price);
  putInt16Le(b, kStockTrendOffset, r.trend);
  putInt16Le(b, kStockDaysSinceNewsOffset, r.daysSinceNews);
  putInt16Le(b, kStockWord52Offset, r.word52);
  putHistory(b, r.history);
  return b;
}

StockFields decodeStockFields(RecordView b, const char* what) {
  requireLength(b, kStockRecordLength, what);
  StockFields r;
  r.nameField = getText(b, kStockNameOffset, kNameFieldLength);
  r.word32 = getSingleLe(b, kStockSharesOffset);
  r.high60 = getSingleLe(b, kStockHighOffset);
  r.low60 = getSingleLe(b, kStockLowOffset);
  r.price = getSingleLe(b, kStockPriceOffset);
  r.trend = getInt16Le(b, kStockTrendOffset);
  r.daysSinceNews = getInt16Le(b, kStockDaysSinceNewsOffset);
  r.word52 = getInt16Le(b, kStockWord52Offset);
  r.history = getHistory(b);
  return r;
}

}  // namespace

Bytes encodeIndexRecord(const IndexRecord& r) {
  // The list is matched to StockFields by position. Two neighbours of the same type, such as
  // high60 and low60, could be swapped without a compile error, and the file would then hold them
  // the wrong way round.
  return encodeStockFields({r.nameField, r.totalMarketValue, r.high60, r.low60, r.price, r.trend,
                            r.daysSinceNews, r.primeRateStep, r.history});
}

IndexRecord decodeIndexRecord(RecordView b) {
  const StockFields f = decodeStockFields(b, "index");
  // Also by position, here in the member order of IndexRecord: reordering that struct means
  // reordering this list.
  return IndexRecord{f.nameField, f.word32, f.high60, f.low60, f.price,
                     f.trend, f.daysSinceNews, f.word52, f.history};
}

Bytes encodeCompanyRecord(const CompanyRecord& r) {
  return encodeStockFields({r.nameField, r.sharesOutstanding, r.high60, r.low60, r.price, r.trend,
                            r.daysSinceNews, r.unused52, r.history});
}

CompanyRecord decodeCompanyRecord(RecordView b) {
  const StockFields f = decodeStockFields(b, "company");
  return CompanyRecord{f.nameField, f.word32, f.high60, f.low60, f.price,
                       f.trend, f.daysSinceNews, f.word52, f.history};
}

Bytes encodeTraderFileHeader(const TraderFileHeader& r) {
  Bytes b(kTraderRecordLength, 0);
  // The header has no name; decodeTraderFileHeader leaves this area unread.
  putText(b, kTraderNameOffset, kTraderNameLength, "");
  putInt16Le(b, kTraderHeaderHighestOffset, r.highestRecord);
  putSingleLe(b, kTraderHeaderStartingCashOffset, r.startingCash);
  putSingleLe(b, kTraderHeaderInactiveDaysOffset, r.inactiveDays);
  return b;
}

TraderFileHeader decodeTraderFileHeader(RecordView b) {
  requireLength(b, kTraderRecordLength, "trader file header");
  TraderFileHeader r;
  r.highestRecord = getInt16Le(b, kTraderHeaderHighestOffset);
  r.startingCash = getSingleLe(b, kTraderHeaderStartingCashOffset);
  r.inactiveDays = getSingleLe(b, kTraderHeaderInactiveDaysOffset);
  return r;
}

Bytes encodeTraderRecord(const TraderRecord& r) {
  Bytes b;
  encodeTraderRecordInto(r, b);
  return b;
}

void encodeTraderRecordInto(const TraderRecord& r, Bytes& b) {
  // Sets the length and clears all bytes, so a buffer used for an earlier record leaves nothing
  // behind in this one.
  b.assign(kTraderRecordLength, 0);
  putText(b, kTraderNameOffset, kTraderNameLength, r.name);
  putInt16Le(b, kTraderLastOnDayOffset, r.lastOnDay);
  putSingleLe(b, kTraderCashOffset, r.cash);
  putSingleLe(b, kTraderNetWorthOffset, r.netWorth);
  putSingleLe(b, kTraderReturnRateOffset, r.returnRate);
  putInt16Le(b, kTraderJoinedDayOffset, r.joinedDay);
  putInt16Le(b, kTraderMarginCallsOffset, r.marginCalls);
  putInt16Le(b, kTraderNextRankedOffset, r.nextRanked);
}

TraderRecord decodeTraderRecord(RecordView b) {
  // Record 1 is just as long and would pass this check, with its header fields then read as a
  // trader's.
  requireLength(b, kTraderRecordLength, "trader");
  TraderRecord r;
  r.name = getText(b, kTraderNameOffset, kTraderNameLength);
  r.lastOnDay = getInt16Le(b, kTraderLastOnDayOffset);
  r.cash = getSingleLe(b, kTraderCashOffset);
  r.netWorth = getSingleLe(b, kTraderNetWorthOffset);
  r.returnRate = getSingleLe(b, kTraderReturnRateOffset);
  r.joinedDay = getInt16Le(b, kTraderJoinedDayOffset);
  r.marginCalls = getInt16Le(b, kTraderMarginCallsOffset);
  r.nextRanked = getInt16Le(b, kTraderNextRankedOffset);
  return r;
}

// These files keep their count in the first int16, where their records have the trader number, so
// the header is encoded as a record with the count as its trader. The record length tells the
// files apart, and two equal lengths would not compile as cases.
Bytes encodeCountHeader(const CountHeader& r, int recordLength) {
  switch (recordLength) {
    case kOwnerRecordLength:
      return encodeSharePosition({r.highestRecord, 0, 0, 0, 0.0f});
    case kOptionRecordLength: {
      OptionPosition header;
      // The other fields keep the defaults of OptionPosition, so a changed default would also
      // reach the header on disk.
      header.trader = r.highestRecord;
      return encodeOptionPosition(header);
    }
    case kBrokerMessageRecordLength:
      return encodeBrokerMessage({r.highestRecord, 0, ""});
    default:
      // Any other length fails here instead of giving a header of the wrong shape.
      throwFailure(kFailBadFileMode, "no count header for records of " + std::to_string(recordLength) + " bytes");
  }
}

CountHeader decodeCountHeader(RecordView b) {
  // Only the first two bytes are needed, so a whole record of any of these files will do.
  // requireLength asks for an exact length and would refuse a 12-byte owner record, hence the test
  // before it.
  if (b.size() < 2) requireLength(b, 2, "count header");
  return CountHeader{getInt16Le(b, 0)};
}

Bytes encodeSharePosition(const SharePosition& r) {
  Bytes b;
  encodeSharePositionInto(r, b);
  return b;
}

void encodeSharePositionInto(const SharePosition& r, Bytes& b) {
  // A reused buffer may come from a longer record; assign brings it back to this file's length.
  b.assign(kOwnerRecordLength, 0);
  putInt16Le(b, kOwnerTraderOffset, r.trader);
  putInt16Le(b, kOwnerCompanyOffset, r.company);
  putInt16Le(b, kOwnerSharesOffset, r.shares);
  putInt16Le(b, kOwnerTradeDayOffset, r.tradeDay);
  putSingleLe(b, kOwnerAveragePriceOffset, r.averagePrice);
}

SharePosition decodeSharePosition(RecordView b) {
  // The count header passes this check too and would decode as a position whose trader is the
  // count, so loops over positions start at record 2.
  requireLength(b, kOwnerRecordLength, "share position");
  SharePosition r;
  r.trader = getInt16Le(b, kOwnerTraderOffset);
  r.company = getInt16Le(b, kOwnerCompanyOffset);
  r.shares = getInt16Le(b, kOwnerSharesOffset);
  r.tradeDay = getInt16Le(b, kOwnerTradeDayOffset);
  r.averagePrice = getSingleLe(b, kOwnerAveragePriceOffset);
  return r;
}

Bytes encodeOptionPosition(const OptionPosition& r) {
  Bytes b;
  encodeOptionPositionInto(r, b);
  return b;
}

void encodeOptionPositionInto(const OptionPosition& r, Bytes& b) {
  b.assign(kOptionRecordLength, 0);
  putInt16Le(b, kOptionTraderOffset, r.trader);
  putInt16Le(b, kOptionCompanyOffset, r.company);
  putInt16Le(b, kOptionQuantityOffset, r.quantity);
  putInt16Le(b, kOptionExpiryMonthOffset, r.expiryMonth);
  putInt16Le(b, kOptionStrikeOffset, r.strike);
  putText(b, kOptionKindOffset, kOptionKindLength, r.kind);
  putSingleLe(b, kOptionPremiumOffset, r.premiumPaid);
}

OptionPosition decodeOptionPosition(RecordView b) {
  // The month is taken as stored; validateMarketFiles refuses one outside 1 ... 12 for a position
  // in use.
  requireLength(b, kOptionRecordLength, "option position");
  OptionPosition r;
  r.trader = getInt16Le(b, kOptionTraderOffset);
  r.company = getInt16Le(b, kOptionCompanyOffset);
  r.quantity = getInt16Le(b, kOptionQuantityOffset);
  r.expiryMonth = getInt16Le(b, kOptionExpiryMonthOffset);
  r.strike = getInt16Le(b, kOptionStrikeOffset);
  r.kind = getText(b, kOptionKindOffset, kOptionKindLength);
  r.premiumPaid = getSingleLe(b, kOptionPremiumOffset);
  return r;
}

Bytes encodeBrokerMessage(const BrokerMessage& r) {
  // Two int16 and 74 characters of text fill the 78 bytes exactly.
  Bytes b(kBrokerMessageRecordLength, 0);
  putInt16Le(b, kMessageTraderOffset, r.trader);
  putInt16Le(b, kMessageUnreadOffset, r.unread);
  putText(b, kMessageTextOffset, kMessageTextLength, r.text);
  return b;
}

BrokerMessage decodeBrokerMessage(RecordView b) {
  requireLength(b, kBrokerMessageRecordLength, "broker message");
  BrokerMessage r;
  r.trader = getInt16Le(b, kMessageTraderOffset);
  r.unread = getInt16Le(b, kMessageUnreadOffset);
  r.text = getText(b, kMessageTextOffset, kMessageTextLength);
  return r;
}

Bytes encodeLineFileHeader(std::int16_t value) {
  // Blanks go in first and the count then overwrites two of them; the other way round the count
  // would be lost.
  Bytes b(kLogLineRecordLength, ' ');
  putInt16Le(b, kLineFileCountOffset, value);
  return b;
}

std::int16_t decodeLineFileHeader(RecordView b) {
  requireLength(b, kLogLineRecordLength, "line file header");
  // The meaning is the caller's: the last record in the log, the newest line in the news ring. The
  // range is not checked here.
  return getInt16Le(b, kLineFileCountOffset);
}

Bytes encodeLine(const std::string& text) {
  Bytes b(kLogLineRecordLength, ' ');
  // The text area is the whole record, with no room for a length or an end mark.
  putText(b, 0, kLineTextLength, text);
  return b;
}

std::string decodeLine(RecordView b) {
  // The header record of a line file has this length as well, so callers must begin at record 2 or
  // its count would come out as text.
  requireLength(b, kLogLineRecordLength, "line");
  return getText(b, 0, kLineTextLength);
}
