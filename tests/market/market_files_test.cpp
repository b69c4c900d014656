/*
 * Exercises record files and the market opened over them, using small markets written into a
 * scratch folder that serves as the current directory. writeMinimalMarket lays down the four files
 * openMarket needs, while other tests use a single RecordFile to pin down offsets, bounds and
 * error codes. writePositions puts share positions straight into an owner file, so its callers run
 * refreshMarket or readWholeFile before looking them up. Record 1 is a file's header and the stock
 * file's record 2 is its index record, so data starts at record 2, or at record 3 for companies.
 */
#include "market/market.h"
#include "market/market_transaction.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "tests/support/scratch_dir.h"

namespace market_files_test {

// A minimal market written record by record: header records plus `companies`.
void writeMinimalMarket(const std::vector<std::string>& companies, const char* stocksName = kStocksFileName) {
  RecordFile stocks = openRecordFile(stocksName, kStockRecordLength, OpenMode::createEmpty);
  // The company count kept in the header comes from the same list as the records below, so the two
  // agree.
  MarketHeader h{"PW", 26, 73, 72, 60, static_cast<std::int16_t>(companies.size()), 1};
  writeRecordBytes(stocks, 1, encodeMarketHeader(h));
  IndexRecord index;
  index.nameField = "Market Value Index";
  index.primeRateStep = 8;
  writeRecordBytes(stocks, 2, encodeIndexRecord(index));
  for (std::size_t k = 0; k < companies.size(); ++k) {
    CompanyRecord c;
    c.nameField = companies[k];
    c.price = 10.0f + k;
    // The first two records are taken, so companies[0] goes to record 3, companies[1] to record 4.
    writeRecordBytes(stocks, static_cast<int>(k) + 3, encodeCompanyRecord(c));
  }
  closeRecordFile(stocks);
  RecordFile traders = openRecordFile(kTradersFileName, kTraderRecordLength, OpenMode::createEmpty);
  writeRecordBytes(traders, 1, encodeTraderFileHeader({2, 10000, 30}));
  // A default trader has a blank name, which marks the record free. The header's highest record is
  // 2 although no one trades yet, and the owner and option files start the same way.
  writeRecordBytes(traders, 2, encodeTraderRecord(TraderRecord{}));
  closeRecordFile(traders);
  RecordFile owners = openRecordFile(kOwnersFileName, kOwnerRecordLength, OpenMode::createEmpty);
  writeRecordBytes(owners, 1, encodeCountHeader({2}, kOwnerRecordLength));
  writeRecordBytes(owners, 2, encodeSharePosition({}));
  closeRecordFile(owners);
  RecordFile options = openRecordFile(kOptionsFileName, kOptionRecordLength, OpenMode::createEmpty);
  writeRecordBytes(options, 1, encodeCountHeader({2}, kOptionRecordLength));
  writeRecordBytes(options, 2, encodeOptionPosition({}));
  closeRecordFile(options);
}

// The folder must be declared before the guard: the guard's initialiser uses its path, and
// destruction in reverse order ends the guard before the folder goes.
struct MarketFilesTest : ::testing::Test {
  ScratchFolder folder{"market"};
  CurrentDirectoryGuard inFolder{folder.path};
};

TEST_F(MarketFilesTest, OpensAndCachesCounts) {
  writeMinimalMarket({"AAA Alpha", "BBB Beta"});
  Market m = openMarket();
  EXPECT_EQ(companyCount(m), 2);
  EXPECT_EQ(m.header.startYear, 26);
  EXPECT_EQ(m.header.startDay, 73);
  EXPECT_EQ(m.header.lastMarketDay, 72);
  EXPECT_EQ(m.header.currentSlot, 60);
  EXPECT_EQ(m.index.primeRateStep, 8);
  EXPECT_EQ(optionHighest(m), 2);
  EXPECT_EQ(ownerHighest(m), 2);
  EXPECT_EQ(traderHighest(m), 2);
  closeMarket(m);
  // A closed file is marked by descriptor -1, so a stale number cannot be mistaken for an open
  // file.
  EXPECT_EQ(m.stockFile.fd, -1);
}

TEST_F(MarketFilesTest, FileNamesMatchWithoutRegardToCase) {
  // Only the stock file gets a lower-case name; the other three keep their usual spelling.
  writeMinimalMarket({"AAA Alpha"}, "qxstocks.dat");
  EXPECT_EQ(findFileIgnoringCase(kStocksFileName), "qxstocks.dat");
  EXPECT_EQ(findFileIgnoringCase("QXNEWS.dat"), "QXNEWS.dat");  // not there: the name itself
  EXPECT_EQ(findFileIgnoringCase("QXSTOCKS.DAT", folder.path), folder.path + "/qxstocks.dat");
  Market m = openMarket();
  // The path holds the name found on disk, not the constant that was asked for.
  EXPECT_EQ(m.stockFile.path, "qxstocks.dat");
  EXPECT_EQ(findCompany(m, "AAA"), 3);
  closeMarket(m);
}

TEST_F(MarketFilesTest, MissingOrShortFileMakesTheMarketUnavailable) {
  // With an empty folder the failure names the options file. ADD_FAILURE inside the try block
  // makes the test fail if openMarket returns normally, which a bare catch would let pass.
  try {
    openMarket();
    ADD_FAILURE() << "opened a market that is not there";
  } catch (const Failure& e) {
    EXPECT_EQ(e.kind, FailureKind::notSetUp);
    EXPECT_NE(std::string(e.what()).find("QXOPTION.dat"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(std::ifstream(kOptionsFileName).good());  // nothing created

  writeMinimalMarket({});
  // Two records less one byte leaves the header whole and cuts only the index record, so a check
  // that the file merely exists would not be enough.
  ASSERT_EQ(truncate(kStocksFileName, kStockRecordLength * 2 - 1), 0);  // index record one byte short
  try {
    openMarket();
    ADD_FAILURE() << "opened a stock file without its index record";
  } catch (const Failure& e) {
    EXPECT_EQ(e.kind, FailureKind::notSetUp);
    EXPECT_NE(std::string(e.what()).find("QXSTOCKS.dat"), std::string::npos) << e.what();
  }
  // Written anew so that the shortened stock file is whole again and the missing trader file is
  // the one fault left.
  writeMinimalMarket({});
  ASSERT_EQ(unlink(kTradersFileName), 0);
  try {
    openMarket();
    ADD_FAILURE() << "opened a market without its trader file";
  } catch (const Failure& e) {
    EXPECT_EQ(e.kind, FailureKind::notSetUp);
    EXPECT_NE(std::string(e.what()).find("QXTRADER.dat"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(std::ifstream(kTradersFileName).good());
}

TEST_F(MarketFilesTest, RecordsByNumberAndPastTheEnd) {
  RecordFile f = openRecordFile("TEST.dat", kOwnerRecordLength, OpenMode::createEmpty);
  EXPECT_EQ(recordCount(f), 0);
  EXPECT_FALSE(readRecordBytes(f, 1).has_value());
  writeRecordBytes(f, 1, encodeCountHeader({2}, kOwnerRecordLength));
  writeRecordBytes(f, 2, encodeSharePosition({4, 3, 100, 9, 2.5f}));
  EXPECT_EQ(recordCount(f), 2);
  auto second = readRecordBytes(f, 2);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(decodeSharePosition(*second).shares, 100);
  EXPECT_FALSE(readRecordBytes(f, 3).has_value());
  EXPECT_FALSE(readRecordBytes(f, 0).has_value());
  // A file that ends inside a record does not yield a half-filled one.
  ASSERT_EQ(ftruncate(f.fd, kOwnerRecordLength * 2 - 1), 0);
  // Record 2 has all but its last byte, yet reads as absent, and the count takes in whole records
  // only: (2 * length - 1) / length gives 1.
  EXPECT_FALSE(readRecordBytes(f, 2).has_value());
  EXPECT_EQ(recordCount(f), 1);
  // Record n starts at byte (n - 1) * length.
  writeRecordBytes(f, 2, encodeSharePosition({4, 3, 100, 9, 2.5f}));
  // Read through a separate stream while f is still open, so the write must have reached the file
  // without waiting for the close.
  std::ifstream raw("TEST.dat", std::ios::binary);
  // Skips record 1, then the trader and company numbers of two bytes each, to land on the low byte
  // of the share count. 100 fits in that byte.
  raw.seekg(kOwnerRecordLength + 4);
  EXPECT_EQ(raw.get(), 100);
  EXPECT_THROW(writeRecordBytes(f, 0, encodeSharePosition({})), Failure);
  // Record 3 would be a valid place to append, so it is the wrong length of the bytes that is
  // refused.
  EXPECT_THROW(writeRecordBytes(f, 3, Bytes(11, 0)), Failure);
  closeRecordFile(f);
}

TEST_F(MarketFilesTest, FailedWritesCarryTheErrorCode) {
  // On Linux this device opens normally and fails writes with ENOSPC, which gives a full disk
  // without filling one. The RecordFile is put together by hand because no market file is
  // involved.
  RecordFile full{open("/dev/full", O_RDWR), kOwnerRecordLength, "/dev/full"};
  ASSERT_GE(full.fd, 0);
  try {
    writeRecordBytes(full, 2, encodeSharePosition({}));
    ADD_FAILURE() << "a write to a full device succeeded";
  } catch (const Failure& f) {
    EXPECT_EQ(f.code, kFailDiskFull);
  }
  closeRecordFile(full);
  try {
    openRecordFile("NOSUCH.dat", kOwnerRecordLength, OpenMode::existing);
    ADD_FAILURE() << "opened a missing file";
  } catch (const Failure& f) {
    EXPECT_EQ(f.code, kFailFileNotFound);
  }
}

TEST_F(MarketFilesTest, DataRecordWritersRefuseTheHeaderRecord) {
  writeMinimalMarket({"AAA Alpha"});
  Market m = openMarket();
  // Zero is no record at all and 1 is the header. Writing data over the header would lose the
  // count that the other calls go by.
  for (int record : {0, 1}) {
    EXPECT_THROW(writeTrader(m, record, TraderRecord{}), Failure);
    EXPECT_THROW(writePosition(m, record, SharePosition{}), Failure);
    EXPECT_THROW(writeOption(m, record, OptionPosition{}), Failure);
    EXPECT_THROW(readTrader(m, record), Failure);
  }
  // In the stock file the refusal reaches one record further, since record 2 holds the index and
  // not a company.
  EXPECT_THROW(writeCompany(m, 2, CompanyRecord{}), Failure);
  EXPECT_EQ(readTraderFileHeader(m).highestRecord, 2);  // record 1 untouched
  closeMarket(m);
}

TEST_F(MarketFilesTest, TakeRecordReusesFreeRecordsThenGrows) {
  writeMinimalMarket({"AAA Alpha"});
  Market m = openMarket();
  // A fresh file: the free record 2 is taken and the count stays at 2.
  EXPECT_EQ(takePositionRecord(m), 2);
  EXPECT_EQ(ownerHighest(m), 2);
  // Filling record 2 gives it a trader, so the next take finds no free record and has to grow the
  // file.
  writePosition(m, 2, {2, 3, 100, 73, 10.0f});
  // The second appends record 3 and writes the count into record 1.
  EXPECT_EQ(takePositionRecord(m), 3);
  EXPECT_EQ(ownerHighest(m), 3);
  EXPECT_EQ(decodeCountHeader(*readRecordBytes(m.ownerFile, 1)).highestRecord, 3);
  // Compares the whole header record, so the bytes around the count must also be as
  // encodeCountHeader lays them out.
  EXPECT_EQ(*readRecordBytes(m.ownerFile, 1), encodeCountHeader({3}, kOwnerRecordLength));
  writePosition(m, 3, {2, 3, 200, 73, 10.0f});
  // Trader 0 is what marks a position free; the record stays in the file and the highest record is
  // not lowered.
  writePosition(m, 2, {0, 0, 0, 0, 0.0f});  // freed: reused before the file grows
  EXPECT_EQ(takePositionRecord(m), 2);
  EXPECT_EQ(takeOptionRecord(m), 2);
  writeOption(m, 2, {2, 3, 10, 6, 15, "CA", 1.5f});
  EXPECT_EQ(takeOptionRecord(m), 3);
  EXPECT_EQ(*readRecordBytes(m.optionFile, 1), encodeCountHeader({3}, kOptionRecordLength));
  closeMarket(m);
}

TEST_F(MarketFilesTest, FindsCompaniesAndTraders) {
  writeMinimalMarket({"AAA Alpha", "BBB Beta", "AAA Second Alpha"});
  Market m = openMarket();
  // The symbol is the start of the name field. It has to match in full and in case, so the
  // shorter, padded and lower-case forms below find nothing, and 0 stands for not found.
  EXPECT_EQ(findCompany(m, "BBB"), 4);
  EXPECT_EQ(findCompany(m, "AAA"), 3);  // the lower record wins
  EXPECT_EQ(findCompany(m, "aaa"), 0);
  EXPECT_EQ(findCompany(m, "AA"), 0);
  EXPECT_EQ(findCompany(m, "AAA "), 0);
  EXPECT_EQ(findCompany(m, "ZZZ"), 0);

  // Names are stored padded to a fixed length, so the name searched for is padded the same way.
  const std::string jane = padText("Jane Doe", kTraderNameLength);
  EXPECT_EQ(findTrader(m, jane), 0);
  EXPECT_EQ(freeTraderRecord(m), 2);
  writeTrader(m, 2, TraderRecord{jane, 73, 10000, 10000, 0, 73, 0, 0});
  EXPECT_EQ(findTrader(m, jane), 2);
  EXPECT_EQ(freeTraderRecord(m), 3);  // none free: highestRecord + 1
  EXPECT_EQ(findTrader(m, std::string(kTraderNameLength, ' ')), 0);  // blank names are free records
  // Writing a blank trader over the record removes Jane Doe and makes record 2 the free one again.
  writeTrader(m, 2, TraderRecord{});
  EXPECT_EQ(findTrader(m, jane), 0);
  EXPECT_EQ(freeTraderRecord(m), 2);
  closeMarket(m);
}

// Days run on across years, with 1 January of the start year as day 1. For 1 January 2000 from 93,
// seven years give 2555 days, 1996 adds its leap day and the date itself adds one: 2557. For 1
// March 2000 from 99, 365 days are followed by 31, 29 and 1, which makes 426.
TEST(DayNumber, CountsFromTheFirstOfJanuaryOfTheStartYear) {
  const struct {
    int month, day, year, startYear, expected;
  } cases[] = {
      {1, 1, 1993, 93, 1},
      {6, 21, 1993, 93, 172},
      {12, 31, 1993, 93, 365},          // non-leap starting year
      {1, 1, 1994, 93, 366},
      {3, 1, 1996, 96, 61},             // leap year: February has 29 days
      {2, 29, 1996, 96, 60},
      {12, 31, 1996, 96, 366},
      {1, 1, 1997, 96, 367},
      {1, 1, 2000, 93, 7 * 365 + 1 + 1},  // century carry: 00 counts as 100
      {3, 1, 2000, 99, 365 + 60 + 1},   // 00 is divisible by 4
      {3, 14, 2026, 26, 73},
      {3, 14, 26, 26, 73},              // two-digit years work too
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dayNumber(c.month, c.day, c.year, c.startYear), c.expected)
        << c.month << "/" << c.day << "/" << c.year << " from " << c.startYear;
  }
}

TEST_F(MarketFilesTest, TodayUsesTheMarketsStartYear) {
  // The header's start year is 26, so 2 January 2027 comes after the 365 days of 2026 and is day
  // 367. The clock reading is passed in, which keeps the result independent of the real date.
  writeMinimalMarket({});
  Market m = openMarket();
  ClockReading now;
  now.year = 2027;
  now.month = 1;
  now.day = 2;
  EXPECT_EQ(todayDayNumber(m, now), 365 + 2);
  closeMarket(m);
}

// Writes `count` into record 1 and each position from record 2 on.
void writePositions(const RecordFile& f, std::int16_t count, const std::vector<SharePosition>& positions) {
  // The count is taken as given and not worked out from the positions, so a test can let it run
  // ahead of the file or stop short of it.
  writeRecordBytes(f, 1, encodeCountHeader({count}, kOwnerRecordLength));
  for (std::size_t k = 0; k < positions.size(); ++k) {
    writeRecordBytes(f, static_cast<int>(k) + 2, encodeSharePosition(positions[k]));
  }
}

TEST_F(MarketFilesTest, HoldingsFoundByTraderOrCompany) {
  writeMinimalMarket({"AAA Alpha"});
  Market m = openMarket();
  // Records 2 ... 6 in the file; the count runs one ahead, to a record 7 not yet written.
  const std::vector<SharePosition> positions = {
      {4, 3, 100, 9, 2.5f}, {0, 0, 0, 0, 0}, {5, 3, -50, 9, 2.5f}, {4, 8, 10, 9, 1}, {4, 3, 5, 9, 1}};
  enum class Field { trader, company };
  struct Case {
    Field field;
    int value;
    std::int16_t highest;
    std::vector<int> records;
  };
  // Position k in the list above is record k + 2. Trader 4 therefore holds records 2, 5 and 6, and
  // a count of 5 hides the last of them. Searching for trader 0 lists the free records.
  const Case cases[] = {
      {Field::trader, 4, 7, {2, 5, 6}},
      {Field::trader, 5, 7, {4}},
      {Field::trader, 9, 7, {}},
      {Field::company, 3, 7, {2, 4, 6}},
      {Field::company, 8, 7, {5}},
      {Field::trader, 4, 5, {2, 5}},  // only up to the count
      {Field::trader, 0, 7, {3, 7}},  // a record past the end is free
      {Field::trader, 4, 1, {}},
  };
  auto found = [&](Field field, int value) {
    return field == Field::trader ? traderPositionRecords(m, value) : companyPositionRecords(m, value);
  };
  for (const Case& c : cases) {
    writePositions(m.ownerFile, c.highest, positions);
    // The positions went into the file directly, past the market's own writers, so the market has
    // to take count and records afresh before the lookup.
    refreshMarket(m);
    EXPECT_EQ(found(c.field, c.value), c.records) << "value " << c.value << " up to " << c.highest;
  }
  // A holding given to the trader is found at once, one freed is left out, a
  // free record naming a company is none of its holdings.
  writePositions(m.ownerFile, 7, positions);
  refreshMarket(m);
  EXPECT_EQ(found(Field::trader, 4), (std::vector<int>{2, 5, 6}));
  writePosition(m, 3, {4, 8, 1, 9, 1});
  EXPECT_EQ(found(Field::trader, 4), (std::vector<int>{2, 3, 5, 6}));
  // The company number 3 is left in on purpose: with trader 0 the record is free, and the company
  // search below must not return it.
  writePosition(m, 2, {0, 3, 0, 0, 0});
  EXPECT_EQ(found(Field::trader, 4), (std::vector<int>{3, 5, 6}));
  EXPECT_EQ(found(Field::company, 3), (std::vector<int>{4, 6}));
  // The same inside a transaction, before anything is encoded.
  changeMarket(m, [&](Market& inside) {
    writePosition(inside, 4, {4, 3, 7, 9, 1});
    // The write went through inside but the lookup goes through m, so the change has to show in
    // both before the commit.
    EXPECT_EQ(found(Field::trader, 4), (std::vector<int>{3, 4, 5, 6}));
    // Record 4 was trader 5's only holding and has just passed to trader 4.
    EXPECT_EQ(found(Field::trader, 5), std::vector<int>{});
  });
  closeMarket(m);
}

// Every record decoded at once, the count one ahead of the file: the last is
// free; changes made over them, in record order or not, reach their records.
TEST_F(MarketFilesTest, EveryRecordDecodedAndChangedReachesItsRecord) {
  writeMinimalMarket({"AAA Alpha"});
  Market m = openMarket();
  const std::vector<SharePosition> positions = {
      {4, 3, 100, 9, 2.5f}, {0, 0, 0, 0, 0}, {5, 3, -50, 9, 2.5f}, {4, 3, 10, 9, 1}, {4, 3, 5, 9, 1}};
  writePositions(m.ownerFile, 7, positions);
  refreshMarket(m);
  decodeAllRecords(m);
  // The count of 7 covers records 2 to 7, so six entries are decoded though the file holds only
  // five positions. Entry i is record i + 2: entry 2 is record 4, and entry 5 is the unwritten
  // record 7.
  ASSERT_EQ(m.positions.size(), 6u);
  EXPECT_EQ(m.positions[2].shares, -50);
  EXPECT_EQ(m.positions[5].trader, 0);
  changeMarket(m, [](Market& t) {
    // Goes from the highest record down, so the changes are saved out of record order, starting
    // with the one past the end of the file.
    for (int p = 7; p >= 2; --p) {
      t.position(p).shares = static_cast<std::int16_t>(p * 10);
      savePosition(t, p);
    }
  });
  changeMarket(m, [](Market& t) {
    decodeAllRecords(t);  // in record order now, from the bytes just written
    t.position(6).tradeDay = 77;
    savePosition(t, 6);
    t.position(3).tradeDay = 33;
    savePosition(t, 3);
  });
  // Shares come from the first transaction and must survive the second, which touched only the
  // trade days of records 6 and 3. Record 7 was free and keeps day 0; records 2, 4 and 5 keep
  // their first day, 9.
  for (int p = 2; p <= 7; ++p) {
    const std::optional<Bytes> bytes = readRecordBytes(m.ownerFile, p);
    ASSERT_TRUE(bytes) << p;
    const SharePosition h = decodeSharePosition(*bytes);
    EXPECT_EQ(h.shares, p * 10) << p;
    EXPECT_EQ(h.tradeDay, p == 6 ? 77 : p == 3 ? 33 : p == 7 ? 0 : 9) << p;
  }
}

TEST_F(MarketFilesTest, ReadingAFileAgainFollowsItsLength) {
  RecordFile f = openRecordFile("TEST.dat", kOwnerRecordLength, OpenMode::createEmpty);
  writePositions(f, 3, {{4, 3, 100, 9, 2.5f}, {5, 3, 7, 9, 1}});
  readWholeFile(f);
  // A second descriptor on the same file stands in for another program, so f learns of the changes
  // only by reading again.
  RecordFile other = openRecordFile("TEST.dat", kOwnerRecordLength, OpenMode::existing);
  // Another program shortens the file, then lengthens it past where it was.
  ASSERT_EQ(ftruncate(other.fd, kOwnerRecordLength * 2), 0);
  // Three records had been read and two remain. The third must not linger from the earlier read.
  readWholeFile(f);
  EXPECT_EQ(recordCount(f), 2);
  EXPECT_FALSE(readRecordBytes(f, 3).has_value());
  writePositions(other, 4, {{6, 3, 1, 9, 1}, {7, 3, 2, 9, 1}, {8, 3, 3, 9, 1}});
  readWholeFile(f);
  EXPECT_EQ(recordCount(f), 4);
  // Records 2, 3 and 4 were given traders 6, 7 and 8, so the expected trader is r + 4. Record 2
  // also shows that old bytes within the former length are replaced.
  for (int r = 2; r <= 4; ++r) EXPECT_EQ(decodeSharePosition(*readRecordBytes(f, r)).trader, r + 4);
  closeRecordFile(other);
  closeRecordFile(f);
}

}  // namespace market_files_test
