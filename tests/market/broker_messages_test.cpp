/*
 * Runs the broker message file and the sysop log through real files in a scratch folder. Record 1
 * of the message file holds the highest record number; messages start at record 2, each with a
 * trader, an unread flag and 74 characters of text, and trader 0 marks a free record. Sending
 * takes the lowest free record or adds one, showing clears the flag, and packing frees what has
 * been shown. The tests make these calls and then reopen the file to read the records back.
 */
#include "market/broker_messages.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/maint_fixture.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/small_market.h"

namespace broker_messages_test {

ClockReading march15() { return clockAt(2026, 3, 15, 9, 5); }

// The guard needs the folder's path, so the folder is declared first. The message functions open
// their files by bare name, which is why the scratch folder has to be the current directory.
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
  // Clears the flag alone and keeps trader and text, which is the state packing looks for.
  void markShown(int r) {
    RecordFile f = open();
    BrokerMessage m = decodeBrokerMessage(*readRecordBytes(f, r));
    m.unread = 0;
    writeRecordBytes(f, r, encodeBrokerMessage(m));
    closeRecordFile(f);
  }
};

// The first message lands in record 2 and the next ones in 3 and 4, raising the count by one each
// time. Text is stored at 74 characters: the short one is padded, and 80 x's lose 6.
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

// Notes 0 to 3 go to records 2 to 5. Packing sets the trader to 0 in 3 and 4 but leaves their
// text, and the next message takes 3, the lower of the two, without touching the count.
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

// Records 2 to 6 are filled, then 3 and 5 freed. Three messages through one open mailbox go to 3,
// to 5 and then to 7, the first record past the end.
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
  // Trader 11 has no messages, which the list form accepts.
  dropBrokerMessages(std::vector<int>{6, 11});
  EXPECT_EQ(message(3).trader, 0);
}

TEST_F(BrokerMessages, MessageTexts) {
  EXPECT_EQ(marginCallText(march15(), 1, -50.0f), "03-15 Margin call #1 for $50");
  // -49.25 is rounded down to -50 before the sign goes, so the text reads $50 and not $49.
  EXPECT_EQ(marginCallText(march15(), 6, -49.25f), "03-15 Margin call #6 for $50");
  EXPECT_EQ(forcedSaleText(march15(), 200, "ABC", 1.0f), "03-15 You sold 200 shares of ABC at $1 to cover margin.");
  EXPECT_EQ(forcedSaleText(march15(), 100, "XYZ", 12.375f),
            "03-15 You sold 100 shares of XYZ at $12.375 to cover margin.");
}

// The stamp takes 17 of the 72 characters, leaving 55 for the text, so some of the exclamation
// marks are cut off.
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
  // Count and number of records are both checked, so a line written without raising the count
  // would show too.
  EXPECT_EQ(decodeLineFileHeader(*readRecordBytes(log, 1)), 4);
  EXPECT_EQ(recordCount(log), 4);
  closeRecordFile(log);
  closeMarket(files);
}

// With a count of 0, count plus one would be record 1, the count itself. A count below 1 is read
// as 1, so the message goes to record 2.
TEST_F(BrokerMessages, ADamagedCountBelowOneNeverSendsIntoRecordOne) {
  RecordFile f = open();
  writeCountHeader(f, 0);
  closeRecordFile(f);
  sendBrokerMessage(5, "safe");
  EXPECT_EQ(message(2).trader, 5);
  EXPECT_EQ(highest(), 2);
}

TEST_F(BrokerMessages, ShowingMarksOnlyTheTradersMessagesAndTheEditorsListFindsEveryOneInUse) {
  sendBrokerMessage(5, "first");
  sendBrokerMessage(6, "other");
  sendBrokerMessage(5, "second");
  markShown(4);  // shown at an earlier log-on: shown again
  sendBrokerMessage(7, "freed");
  dropBrokerMessages(7);
  // Texts come back in record order, the one already shown included.
  EXPECT_EQ(markBrokerMessagesShown(5), (std::vector<std::string>{padText("first", 74), padText("second", 74)}));
  EXPECT_EQ(message(2).unread, 0);
  EXPECT_EQ(message(3).unread, 1);
  EXPECT_EQ(message(4).unread, 0);
  EXPECT_TRUE(markBrokerMessagesShown(9).empty());
  std::vector<int> records;
  for (const auto& [record, msg] : brokerMessagesInUse()) records.push_back(record);
  EXPECT_EQ(records, (std::vector<int>{2, 3, 4}));
}

// One reading of the count for every reader and writer of the file.
TEST_F(BrokerMessages, ADamagedOrShortFileHoldsNoMessagesPastWhatItHas) {
  const Bytes kept = encodeBrokerMessage({5, 1, padText("kept", 74)});
  // Where a message is expected, the kept one is added behind the header as record 2. With a count
  // of 9 over two records, reading stops at the end of the file and the next send goes to record
  // 3.
  const struct {
    const char* what;
    Bytes file;
    std::size_t found;   // messages of trader 5 shown and listed
    bool sendable;       // a header the senders take
  } cases[] = {
      {"no record 1", {}, 0, false},
      {"a count of 0", encodeCountHeader({0}, kBrokerMessageRecordLength), 0, true},
      {"a negative count", encodeCountHeader({-4}, kBrokerMessageRecordLength), 0, true},
      {"a count past the end", encodeCountHeader({9}, kBrokerMessageRecordLength), 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = c.file;
    if (c.found != 0) bytes.insert(bytes.end(), kept.begin(), kept.end());
    writeFileBytes(kBrokerMessagesFileName, bytes);
    EXPECT_EQ(brokerMessagesInUse().size(), c.found);
    EXPECT_EQ(markBrokerMessagesShown(5).size(), c.found);
    if (c.sendable) {
      sendBrokerMessage(6, "after");
      EXPECT_EQ(message(c.found != 0 ? 3 : 2).trader, 6);  // a record past the end is free
    } else {
      // The failure has to come before any write, so the file is still empty.
      EXPECT_THROW(sendBrokerMessage(6, "after"), Failure);
      EXPECT_EQ(std::filesystem::file_size(kBrokerMessagesFileName), 0u);
    }
  }
  // A missing file holds none and is not made by showing them.
  std::filesystem::remove(kBrokerMessagesFileName);
  EXPECT_TRUE(markBrokerMessagesShown(5).empty());
  EXPECT_FALSE(std::filesystem::exists(kBrokerMessagesFileName));
}

// A cleared log has a count of 2 and one line of 60 asterisks in record 2, so the next line goes
// to record 3.
TEST_F(BrokerMessages, ClearingTheSysopLogLeavesItAsSetupStartsIt) {
  Market files = openMarket();
  for (int k = 0; k < 3; ++k) appendLogLine(files, "line " + std::to_string(k), march15());
  clearSysopLog();
  RecordFile log = openRecordFile(kSysopLogFileName, kLogLineRecordLength, OpenMode::existing);
  EXPECT_EQ(*readRecordBytes(log, 1), encodeLineFileHeader(2));
  EXPECT_EQ(decodeLine(*readRecordBytes(log, 2)), padText(std::string(60, '*'), 72));
  appendLogLine(files, "after", march15());
  EXPECT_EQ(decodeLine(*readRecordBytes(log, 3)), padText("03-15 at 09:05 - after", 72));
  EXPECT_EQ(sysopLogCount(log), 3);
  closeMarket(files);
  // Stored counts below 1 read as 1; 32767, the largest a signed 16-bit field holds, is taken as
  // it stands.
  const struct {
    int stored;
    int read;
  } counts[] = {{0, 1}, {-3, 1}, {1, 1}, {32767, 32767}};
  for (const auto& c : counts) {
    writeRecordBytes(log, 1, encodeLineFileHeader(static_cast<std::int16_t>(c.stored)));
    EXPECT_EQ(sysopLogCount(log), c.read) << c.stored;
  }
  writeFileBytes(kSysopLogFileName, {});
  EXPECT_THROW(sysopLogCount(openRecordFile(kSysopLogFileName, kLogLineRecordLength, OpenMode::existing)), Failure);
}

}  // namespace broker_messages_test
