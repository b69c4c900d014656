// The maintenance market over real files: loading and its checks, the news ring.

#include <gtest/gtest.h>

#include "market/market.h"
#include "maint/news_items.h"
#include "market/news_ring.h"
#include "tests/support/maint_fixture.h"
#include "tests/support/scratch_dir.h"

namespace maint_files_test {

// A fresh folder and a one-company market for each test. The folder must be declared before the
// directory guard, which takes its path.
class MaintFiles : public ::testing::Test {
 protected:
  ScratchFolder folder{"maintfiles"};
  CurrentDirectoryGuard here{folder.path};
  MaintFixture f;

  void SetUp() override {
    // Companies are numbered from record 3, traders and holdings from record 2, so the tests below
    // look for company 3, trader 2, position 2 and option 2.
    const int c = f.addCompany(flatCompany("ABC", 10.0f));
    const int r = f.addTrader(activeTrader("Alice Able", 1000.0f, 60, 74));
    f.addPosition(r, c, 100);
    f.addOption(r, c, 10, 4, 10, "CA");
  }

  // What opening or loading the market refuses, or "" when it loads.
  std::string loadProblem() {
    writeMarketFiles(f.market);
    // Refusal can come at two points. openMarket may throw before there is a market to close,
    // which the outer handler takes, and there "not set up" is as acceptable as "damaged".
    try {
      Market files = openMarket();
      std::string problem;
      // Caught separately so that closeMarket still runs when decoding fails; at this stage only
      // "damaged" is a proper refusal.
      try {
        decodeAllRecords(files);
      } catch (const Failure& d) {
        EXPECT_EQ(d.kind, FailureKind::damaged) << d.what();
        problem = d.what();
      }
      closeMarket(files);
      return problem;
    } catch (const Failure& u) {
      EXPECT_TRUE(u.kind == FailureKind::notSetUp || u.kind == FailureKind::damaged) << u.what();
      return u.what();
    }
  }
};

TEST_F(MaintFiles, LoadsEveryRecordAndIndexesHoldings) {
  writeMarketFiles(f.market);
  Market m = openMarket();
  decodeAllRecords(m);
  ASSERT_EQ(m.companies.size(), 1u);
  EXPECT_EQ(m.company(3).symbol(), "ABC");
  EXPECT_EQ(m.trader(2).name, padText("Alice Able", 25));
  EXPECT_EQ(traderPositionRecords(m, 2), std::vector<int>{2});
  EXPECT_EQ(companyOptionRecords(m, 3), std::vector<int>{2});
  m.trader(2).cash = 5;
  saveTrader(m, 2);  // outside a transaction: written at once
  closeMarket(m);
  // Opened afresh, so the 5 can only have come from the file and not from the records held by m.
  Market again = openMarket();
  EXPECT_EQ(readTrader(again, 2).cash, 5.0f);
  closeMarket(again);
}

TEST_F(MaintFiles, ValuesNoProgramWritesAreDamage) {
  // The untouched market must load first; otherwise the refusals below would prove nothing about
  // the damage.
  EXPECT_EQ(loadProblem(), "");
  struct Case { const char* what; std::function<void(Market&)> damage; const char* file; };
  // Each value lies just outside what the market can hold: the slot must be a whole number from 1
  // up, the prime step ends at 12, and the only company and trader are records 3 and 2. The file
  // named is the one the message must mention.
  const Case cases[] = {
      {"slot 0", [](Market& m) { m.header.currentSlot = 0; }, "QXSTOCKS.dat"},
      {"slot 2.5", [](Market& m) { m.header.currentSlot = 2.5f; }, "QXSTOCKS.dat"},
      {"prime step 13", [](Market& m) { m.index.primeRateStep = 13; }, "QXSTOCKS.dat"},
      {"price 0.5", [](Market& m) { m.companies[0].price = 0.5f; }, "QXSTOCKS.dat"},
      {"position of company 4", [](Market& m) { m.positions[0].company = 4; }, "QXOWNERS.dat"},
      {"option of trader 9", [](Market& m) { m.options[0].trader = 9; }, "QXOPTION.dat"},
  };
  for (const Case& c : cases) {
    // The parts a case may damage are copied here and put back at the end of the round, so each
    // load sees one fault only.
    const MarketHeader header = f.market.header;
    const IndexRecord index = f.market.index;
    const std::vector<CompanyRecord> companies = f.market.companies;
    const std::vector<SharePosition> positions = f.market.positions;
    const std::vector<OptionPosition> options = f.market.options;
    c.damage(f.market);
    const std::string problem = loadProblem();
    EXPECT_NE(problem.find(c.file), std::string::npos) << c.what << ": " << problem;
    f.market.header = header;
    f.market.index = index;
    f.market.companies = companies;
    f.market.positions = positions;
    f.market.options = options;
  }
}

TEST_F(MaintFiles, NewsRingWrapsAfterRecordOneHundredAndOne) {
  writeMarketFiles(f.market);
  appendNewsLine("first");
  RecordFile news = openRecordFile(kNewsFileName, kLogLineRecordLength, OpenMode::existing);
  EXPECT_EQ(decodeLineFileHeader(*readRecordBytes(news, 1)), 3);
  EXPECT_EQ(decodeLine(*readRecordBytes(news, 3)), padText("first", 72));
  // Makes record 101 look like the last one written, which saves filling the ring. The next line
  // must go to record 2, because record 1 is the header.
  writeRecordBytes(news, 1, encodeLineFileHeader(101));
  appendNewsLine(std::string(80, 'n'));
  EXPECT_EQ(decodeLineFileHeader(*readRecordBytes(news, 1)), 2);
  EXPECT_EQ(*readRecordBytes(news, 1), encodeLineFileHeader(2));
  // The 80 characters are cut to the 72 a line holds, and the file stays at 101 records.
  EXPECT_EQ(decodeLine(*readRecordBytes(news, 2)), std::string(72, 'n'));
  EXPECT_EQ(recordCount(news), 101);
  closeRecordFile(news);
}

TEST_F(MaintFiles, ACountOneAheadOfTheFileReadsTheMissingRecordAsFree) {
  writeMarketFiles(f.market);
  {
    Market files = openMarket();
    // Raises the highest trader record to 3 while the file ends at record 2; the next call does
    // the same for the holdings.
    writeTraderFileHeader(files, {3, 10000, 30});
    writeOwnerHighest(files, 3);
    closeMarket(files);
  }
  Market m = openMarket();
  decodeAllRecords(m);
  // Two entries, records 2 and 3: the missing one is counted and stands as free instead of being
  // refused as damage.
  ASSERT_EQ(m.traders.size(), 2u);
  EXPECT_TRUE(m.trader(3).isFree());
  ASSERT_EQ(m.positions.size(), 2u);
  EXPECT_EQ(m.position(3).trader, 0);
  closeMarket(m);
}

}  // namespace maint_files_test
