/*
 * Pins the byte layout of the market's fixed-length records. A test fills a buffer by hand,
 * expects the encoder to give exactly those bytes, then decodes the same buffer and checks fields.
 * A round trip alone would still pass if a field moved in encoder and decoder alike; the handmade
 * fixture catches that. The later tests cover what is not a plain field: header filler, records
 * one byte too short, and text that does not fit its width.
 */
#include "market/records.h"

#include <cstdint>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "platform/failure.h"

namespace records_test {

// Fixtures are written byte by byte at the documented offsets, independent of the encoders.
void put(Bytes& b, int offset, std::initializer_list<int> bytes) {
  // Indexing does not grow the buffer, so it must be created at full record length first. Bytes
  // nobody puts keep the fill value and are compared too.
  for (int v : bytes) b[offset++] = static_cast<std::uint8_t>(v);
}
void putChars(Bytes& b, int offset, const std::string& text) {
  for (char c : text) b[offset++] = static_cast<std::uint8_t>(c);
}

// Little-endian binary32 patterns of the values used below.
const std::initializer_list<int> kOne = {0x00, 0x00, 0x80, 0x3f};         // 1.0
// The pattern read high byte first is 0x41480000: exponent 130 - 127 = 3 and fraction 1.5625, so
// 1.5625 * 8 = 12.5.
const std::initializer_list<int> kTwelveHalf = {0x00, 0x00, 0x48, 0x41};  // 12.5
const std::initializer_list<int> kTenThousand = {0x00, 0x40, 0x1c, 0x46}; // 10000.0
const std::initializer_list<int> kThirty = {0x00, 0x00, 0xf0, 0x41};      // 30.0
const std::initializer_list<int> kSixty = {0x00, 0x00, 0x70, 0x42};       // 60.0
// Exactly representable like the other values, so the decoded floats can be compared with
// EXPECT_EQ and need no tolerance.
const std::initializer_list<int> kMinusEighth = {0x00, 0x00, 0x00, 0xbe}; // -0.125

TEST(Records, MarketHeaderAtItsOffsets) {
  Bytes fixture(320, 0);
  putChars(fixture, 0, "Secret" + std::string(26, ' '));
  // The four numbers up to offset 47 are binary32 although they hold whole values; the two after
  // them are 16-bit integers, low byte first.
  put(fixture, 32, {0x00, 0x00, 0xba, 0x42});  // 93
  put(fixture, 36, {0x00, 0x00, 0x2c, 0x43});  // 172
  put(fixture, 40, {0x00, 0x00, 0x2b, 0x43});  // 171
  put(fixture, 44, kSixty);
  put(fixture, 48, {0x0c, 0x00});
  put(fixture, 50, {0x01, 0x00});
  // The password goes in without padding. The encoder has to fill it to 32 characters, and the
  // decoder hands the padding back.
  MarketHeader h{"Secret", 93, 172, 171, 60, 12, 1};
  EXPECT_EQ(encodeMarketHeader(h), fixture);
  const MarketHeader back = decodeMarketHeader(fixture);
  EXPECT_EQ(back.editorPassword, "Secret" + std::string(26, ' '));
  EXPECT_EQ(back.startYear, 93);
  EXPECT_EQ(back.startDay, 172);
  EXPECT_EQ(back.lastMarketDay, 171);
  EXPECT_EQ(back.currentSlot, 60);
  EXPECT_EQ(back.companyCount, 12);
  EXPECT_EQ(back.sysopLogSwitch, 1);
}

TEST(Records, CompanyAndIndexRecordsAtTheirOffsets) {
  Bytes fixture(320, 0);
  putChars(fixture, 0, "ABC A Very Long Company Name Tha");  // 33 characters given: cut to 32
  // Bytes 32 to 35 stay zero in a company record; the index record further down has its total
  // market value there.
  put(fixture, 36, kTwelveHalf);
  put(fixture, 40, kOne);
  put(fixture, 44, kTwelveHalf);
  put(fixture, 48, {0xfe, 0xff});  // -2
  put(fixture, 50, {0x0f, 0x00});
  // Slot n of the history starts at 58 + 4 * (n - 1), and history[n - 1] holds it. Slot 30 is
  // therefore at 174, and slot 60 at 294 ends at byte 297, with zeros from there to 319.
  put(fixture, 58, kOne);          // slot 1
  put(fixture, 294, kTwelveHalf);  // slot 60
  put(fixture, 58 + 4 * 29, kMinusEighth);  // slot 30
  // Fields not set here must encode as zero, because the fixture has zeros in their places.
  CompanyRecord c;
  c.nameField = "ABC A Very Long Company Name That";
  c.high60 = 12.5f;
  c.low60 = 1.0f;
  c.price = 12.5f;
  c.trend = -2;
  c.daysSinceNews = 15;
  c.history[0] = 1.0f;
  c.history[29] = -0.125f;
  c.history[59] = 12.5f;
  EXPECT_EQ(encodeCompanyRecord(c), fixture);
  const CompanyRecord back = decodeCompanyRecord(fixture);
  EXPECT_EQ(back.nameField, "ABC A Very Long Company Name Tha");
  // One stored field serves both names: the symbol stands before the first space, the display name
  // after it.
  EXPECT_EQ(back.symbol(), "ABC");
  EXPECT_EQ(back.displayName(), "A Very Long Company Name Tha");
  EXPECT_EQ(back.trend, -2);
  EXPECT_EQ(back.history[29], -0.125f);
  EXPECT_EQ(back.history[59], 12.5f);

  // An index record has the same length as a company record and shares the offsets of name, price,
  // news days and history.
  Bytes index(320, 0);
  putChars(index, 0, "Market Value Index" + std::string(14, ' '));
  put(index, 32, kTenThousand);
  put(index, 44, kThirty);
  put(index, 50, {0x0f, 0x00});
  put(index, 52, {0x08, 0x00});
  put(index, 294, kThirty);
  IndexRecord i;
  i.nameField = "Market Value Index";
  i.totalMarketValue = 10000;
  i.price = 30;
  i.daysSinceNews = 15;
  i.primeRateStep = 8;
  i.history[59] = 30;
  EXPECT_EQ(encodeIndexRecord(i), index);
  const IndexRecord iback = decodeIndexRecord(index);
  EXPECT_EQ(iback.primeRateStep, 8);
  EXPECT_EQ(iback.totalMarketValue, 10000);
  EXPECT_EQ(iback.history[59], 30);
}

TEST(Records, TraderFileAtItsOffsets) {
  // The first 25 bytes are blank where a trader record has its name, so the header has the same
  // length and first number offset as the records after it.
  Bytes header(48, 0);
  putChars(header, 0, std::string(25, ' '));
  put(header, 25, {0x02, 0x00});
  // A four-byte value at the odd offset 27 shows that fields are packed with no alignment gaps.
  put(header, 27, kTenThousand);
  put(header, 31, kThirty);
  EXPECT_EQ(encodeTraderFileHeader({2, 10000, 30}), header);
  const TraderFileHeader h = decodeTraderFileHeader(header);
  EXPECT_EQ(h.highestRecord, 2);
  EXPECT_EQ(h.startingCash, 10000);
  EXPECT_EQ(h.inactiveDays, 30);

  Bytes trader(48, 0);
  putChars(trader, 0, "Jane Doe" + std::string(17, ' '));
  put(trader, 25, {0x2c, 0x01});  // 300
  put(trader, 27, kTenThousand);
  put(trader, 31, kTwelveHalf);
  put(trader, 35, kMinusEighth);
  put(trader, 39, {0xac, 0x00});  // 172
  put(trader, 41, {0x03, 0x00});
  put(trader, 43, {0xff, 0xff});  // -1: last in the ranking
  const TraderRecord t{"Jane Doe", 300, 10000, 12.5f, -0.125f, 172, 3, -1};
  EXPECT_EQ(encodeTraderRecord(t), trader);
  const TraderRecord back = decodeTraderRecord(trader);
  EXPECT_EQ(back.name, "Jane Doe" + std::string(17, ' '));
  EXPECT_EQ(back.lastOnDay, 300);
  EXPECT_EQ(back.returnRate, -0.125f);
  EXPECT_EQ(back.joinedDay, 172);
  EXPECT_EQ(back.marginCalls, 3);
  EXPECT_EQ(back.nextRanked, -1);
  EXPECT_FALSE(back.isFree());
  // A default record must still count as free after passing through its bytes, so the mark of a
  // free record has to survive encoding.
  EXPECT_TRUE(decodeTraderRecord(encodeTraderRecord(TraderRecord{})).isFree());
}

TEST(Records, PositionsAndMessagesAtTheirOffsets) {
  Bytes owner(12, 0);
  put(owner, 0, {0x05, 0x00});
  put(owner, 2, {0x0e, 0x00});
  // Shares are signed 16-bit: 65536 - 100 = 65436, which is 0xff9c.
  put(owner, 4, {0x9c, 0xff});  // -100: short
  put(owner, 6, {0xac, 0x00});
  put(owner, 8, kTwelveHalf);
  EXPECT_EQ(encodeSharePosition({5, 14, -100, 172, 12.5f}), owner);
  const SharePosition p = decodeSharePosition(owner);
  EXPECT_EQ(p.trader, 5);
  EXPECT_EQ(p.company, 14);
  EXPECT_EQ(p.shares, -100);
  EXPECT_EQ(p.tradeDay, 172);
  EXPECT_EQ(p.averagePrice, 12.5f);

  Bytes option(16, 0);
  put(option, 0, {0x05, 0x00});
  put(option, 2, {0x03, 0x00});
  // Close to the signed 16-bit maximum of 32767, and a zero low byte makes swapped bytes show up.
  put(option, 4, {0x00, 0x7d});  // 32000
  put(option, 6, {0x0c, 0x00});
  put(option, 8, {0x19, 0x00});  // 25
  putChars(option, 10, "PU");
  put(option, 12, kOne);
  EXPECT_EQ(encodeOptionPosition({5, 3, 32000, 12, 25, "PU", 1.0f}), option);
  const OptionPosition o = decodeOptionPosition(option);
  EXPECT_EQ(o.quantity, 32000);
  EXPECT_EQ(o.strike, 25);
  EXPECT_EQ(o.kind, "PU");
  EXPECT_EQ(o.premiumPaid, 1.0f);

  Bytes message(78, 0);
  put(message, 0, {0x07, 0x00});
  put(message, 2, {0x01, 0x00});
  // 29 characters and 45 spaces make the 74 of the text field, which ends the 78-byte record.
  putChars(message, 4, "03-15 Margin call #1 for $500" + std::string(45, ' '));
  EXPECT_EQ(encodeBrokerMessage({7, 1, "03-15 Margin call #1 for $500"}), message);
  const BrokerMessage m = decodeBrokerMessage(message);
  EXPECT_EQ(m.trader, 7);
  EXPECT_EQ(m.unread, 1);
  EXPECT_EQ(m.text.size(), 74u);
}

TEST(Records, CountHeadersOfEachFile) {
  // The count comes first in each header, but the filler differs by record length: zeros for 12,
  // zeros with two spaces at offset 10 for 16, and spaces from offset 4 for 78.
  Bytes owners(12, 0);
  put(owners, 0, {0x02, 0x00});
  EXPECT_EQ(encodeCountHeader({2}, 12), owners);

  Bytes options(16, 0);
  put(options, 0, {0x02, 0x00});
  putChars(options, 10, "  ");
  EXPECT_EQ(encodeCountHeader({2}, 16), options);

  Bytes messages(78, ' ');
  put(messages, 0, {0x02, 0x00, 0x00, 0x00});
  EXPECT_EQ(encodeCountHeader({2}, 78), messages);
  EXPECT_EQ(decodeCountHeader(messages).highestRecord, 2);

  Bytes lineHeader(72, ' ');
  // Here the spaces begin right after the two count bytes, unlike the message header with its two
  // zero bytes in between.
  put(lineHeader, 0, {0x03, 0x00});
  EXPECT_EQ(encodeLineFileHeader(3), lineHeader);
  EXPECT_EQ(decodeLineFileHeader(lineHeader), 3);
  const std::string longLine(80, 'x');
  EXPECT_EQ(encodeLine(longLine), Bytes(72, 'x'));
  EXPECT_EQ(decodeLine(encodeLine("hello")), "hello" + std::string(67, ' '));
}

TEST(Records, RecordOfTheWrongLengthIsRejected) {
  // The decoder is an auto parameter because each one returns a different type. One byte short is
  // the tightest case, and an exception other than Failure fails the test as well.
  const auto expectRejected = [](auto decode, int length) {
    try {
      decode(Bytes(length - 1, 0));
      ADD_FAILURE() << "a record of " << length - 1 << " bytes was accepted";
    } catch (const Failure& f) {
      EXPECT_EQ(f.code, kFailInputPastEnd);
    }
  };
  expectRejected(decodeMarketHeader, 320);
  expectRejected(decodeIndexRecord, 320);
  expectRejected(decodeCompanyRecord, 320);
  expectRejected(decodeTraderFileHeader, 48);
  expectRejected(decodeTraderRecord, 48);
  expectRejected(decodeSharePosition, 12);
  expectRejected(decodeOptionPosition, 16);
  expectRejected(decodeBrokerMessage, 78);
  expectRejected(decodeLineFileHeader, 72);
  expectRejected(decodeLine, 72);
  // Two bytes are enough for a count header whatever its file's record length, so the refused
  // length is 1.
  expectRejected(decodeCountHeader, 2);
}

TEST(Records, TextFieldsPadOrCut) {
  EXPECT_EQ(padText("AB", 5), "AB   ");
  EXPECT_EQ(padText("ABCDEFG", 5), "ABCDE");
  EXPECT_EQ(padText("", 3), "   ");
}

}  // namespace records_test
