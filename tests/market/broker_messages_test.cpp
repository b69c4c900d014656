#include "market/broker_messages.h"

#include <gtest/gtest.h>

#include "tests/support/maint_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

ClockReading march15() { return clockAt(2026, 3, 15, 9, 5); }

class BrokerMessages : public ::testing::Test {
 protected:
  ScratchFolder folder{"messages"};
  CurrentDirectoryGuard here{folder.path};
  MaintFixture market;

  void SetUp() override { writeMarketFiles(market.market); }

  RecordFile open() { return openRecordFile(kBrokerMessagesFileName, kBrokerMessageRecordLength, OpenMode::existing); }
  int highest() {
    RecordFile f = open();
    const int h = decodeCountHeader(*readRecordBytes(f, 1)).highestRecord;
    closeRecordFile(f);
    return h;
  }
  BrokerMessage message(int r) {
    RecordFile f = open();
    const BrokerMessage m = decodeBrokerMessage(*readRecordBytes(f, r));
    closeRecordFile(f);
    return m;
  }
  void markShown(int r) {
    RecordFile f = open();
    BrokerMessage m = decodeBrokerMessage(*readRecordBytes(f, r));
    m.unread = 0;
    writeRecordBytes(f, r, encodeBrokerMessage(m));
    closeRecordFile(f);
  }
};

}  // namespace

TEST_F(BrokerMessages, FillsTheFreeRecordThenGrowsByOne) {
  sendBrokerMessage(5, "first");
  EXPECT_EQ(highest(), 2);
  sendBrokerMessage(6, "second");
  EXPECT_EQ(highest(), 3);
  sendBrokerMessage(5, std::string(80, 'x'));
  EXPECT_EQ(highest(), 4);
  const BrokerMessage m = message(2);
  EXPECT_EQ(m.trader, 5);
  EXPECT_EQ(m.unread, 1);
  EXPECT_EQ(m.text, padText("first", 74));
  EXPECT_EQ(message(4).text, std::string(74, 'x'));
  // Record 1 holds only the count, a zero and blanks.
  RecordFile f = open();
  const Bytes header = *readRecordBytes(f, 1);
  closeRecordFile(f);
  EXPECT_EQ(header, encodeCountHeader({4}, kBrokerMessageRecordLength));
}

TEST_F(BrokerMessages, PackingFreesShownMessagesKeepingTextsAndTheLowestIsReusedFirst) {
  for (int k = 0; k < 4; ++k) sendBrokerMessage(5 + k, "note " + std::to_string(k));
  markShown(3);
  markShown(4);
  packBrokerMessages();
  EXPECT_EQ(message(3).trader, 0);
  EXPECT_EQ(message(3).text, padText("note 1", 74));
  EXPECT_EQ(message(4).trader, 0);
  EXPECT_EQ(message(2).trader, 5);   // unread messages stay
  EXPECT_EQ(message(2).unread, 1);
  EXPECT_EQ(highest(), 5);           // never decreases
  sendBrokerMessage(9, "reuse");
  EXPECT_EQ(message(3).trader, 9);
  EXPECT_EQ(message(3).text, padText("reuse", 74));
  EXPECT_EQ(highest(), 5);
}

TEST_F(BrokerMessages, MailboxPutsEachMessageWhereASingleSendWould) {
  for (int k = 0; k < 5; ++k) sendBrokerMessage(5, "m");
  markShown(3);
  markShown(5);
  packBrokerMessages();
  BrokerMailbox box = openBrokerMailbox();
  sendBrokerMessage(box, 7, "a");
  sendBrokerMessage(box, 8, "b");
  sendBrokerMessage(box, 9, "c");
  closeBrokerMailbox(box);
  EXPECT_EQ(message(3).trader, 7);
  EXPECT_EQ(message(5).trader, 8);
  EXPECT_EQ(message(7).trader, 9);
  EXPECT_EQ(highest(), 7);
}

TEST_F(BrokerMessages, DroppingFreesEveryMessageOfTheTrader) {
  sendBrokerMessage(5, "a");
  sendBrokerMessage(6, "b");
  sendBrokerMessage(5, "c");
  dropBrokerMessages(5);
  EXPECT_EQ(message(2).trader, 0);
  EXPECT_EQ(message(2).unread, 0);
  EXPECT_EQ(message(4).trader, 0);
  EXPECT_EQ(message(3).trader, 6);
  dropBrokerMessages(std::vector<int>{6, 11});
  EXPECT_EQ(message(3).trader, 0);
}

TEST_F(BrokerMessages, MessageTexts) {
  EXPECT_EQ(marginCallText(march15(), 1, -50.0f), "03-15 Margin call #1 for $50");
  EXPECT_EQ(marginCallText(march15(), 6, -49.25f), "03-15 Margin call #6 for $50");
  EXPECT_EQ(forcedSaleText(march15(), 200, "ABC", 1.0f), "03-15 You sold 200 shares of ABC at $1 to cover margin.");
  EXPECT_EQ(forcedSaleText(march15(), 100, "XYZ", 12.375f),
            "03-15 You sold 100 shares of XYZ at $12.375 to cover margin.");
}

TEST_F(BrokerMessages, LogLinesAreStampedCutAt72AndOnlyWrittenWhenSwitchedOn) {
  Market files = openMarket();
  appendLogLine(files, std::string("Trader Name               (2) Logged on") + std::string(40, '!'), march15());
  RecordFile log = openRecordFile(kSysopLogFileName, kLogLineRecordLength, OpenMode::existing);
  EXPECT_EQ(decodeLineFileHeader(*readRecordBytes(log, 1)), 4);
  const std::string line = decodeLine(*readRecordBytes(log, 4));
  EXPECT_EQ(line, ("03-15 at 09:05 - Trader Name               (2) Logged on" + std::string(40, '!')).substr(0, 72));

  MarketHeader h = readMarketHeader(files);
  h.sysopLogSwitch = 0;
  writeMarketHeader(files, h);
  appendLogLine(files, "ignored", march15());
  EXPECT_EQ(decodeLineFileHeader(*readRecordBytes(log, 1)), 4);
  EXPECT_EQ(recordCount(log), 4);
  closeRecordFile(log);
  closeMarket(files);
}

TEST_F(BrokerMessages, ADamagedCountBelowOneNeverSendsIntoRecordOne) {
  RecordFile f = open();
  writeCountHeader(f, 0);
  closeRecordFile(f);
  sendBrokerMessage(5, "safe");
  EXPECT_EQ(message(2).trader, 5);
  EXPECT_EQ(highest(), 2);
}
