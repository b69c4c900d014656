// The news ring every program reads and writes through: where the next line
// goes, the order it is read back in, a ring written whole, and a reader that
// never reads past a stopped change.

#include "market/news_ring.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "market/market_journal.h"
#include "tests/support/market_builder.h"
#include "tests/support/scratch_dir.h"

namespace news_ring_test {

TEST(NewsRing, TheNextRecordGoesRoundTheRingAndADamagedCountRestartsIt) {
  const struct {
    int newest;
    int next;
  } cases[] = {{2, 3}, {57, 58}, {100, 101}, {101, 2}, {1, 2}, {0, 2}, {-7, 2}, {102, 2}, {32767, 2}};
  for (const auto& c : cases) EXPECT_EQ(nextNewsRecord(c.newest), c.next) << "after " << c.newest;
  const struct {
    int record;
    int older;
  } back[] = {{101, 100}, {3, 2}, {2, 101}};
  for (const auto& c : back) EXPECT_EQ(olderNewsRecord(c.record), c.older) << "before " << c.record;
}

struct NewsFolder : ::testing::Test {
  ScratchFolder folder{"news-ring"};
  CurrentDirectoryGuard here{folder.path};
};

TEST_F(NewsFolder, ARingWrittenWholeIsReadBackNewestFirstAndTakesTheNextLine) {
  const struct {
    const char* what;
    std::vector<std::string> lines;
    int newest;
  } cases[] = {{"a new market's ring", {}, 2},
               {"three lines", {"one", "two", "three"}, 4},
               {"newest in record 3", {"old", "new"}, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    buildMarket(folder.path, MarketDescription{});
    {
      RecordFile f = openRecordFile(kNewsFileName, kLogLineRecordLength, OpenMode::createEmpty);
      writeNewsRing(f, c.lines, c.newest);
    }
    EXPECT_EQ(std::filesystem::file_size(kNewsFileName), 101u * 72u);
    // Record r holds line r - 2 of the case, or blanks past them.
    auto lineOf = [&](int record) {
      const std::size_t n = static_cast<std::size_t>(record - 2);
      return padText(n < c.lines.size() ? c.lines[n] : "", 72);
    };
    std::vector<std::string> lines = readNewsLines();
    ASSERT_EQ(lines.size(), 100u);
    for (int k = 0, record = c.newest; k < 100; ++k, record = olderNewsRecord(record)) {
      EXPECT_EQ(lines[static_cast<std::size_t>(k)], lineOf(record)) << record;
    }
    appendNewsLine("next");
    lines = readNewsLines();
    EXPECT_EQ(lines[0], padText("next", 72));
    EXPECT_EQ(lines[1], lineOf(c.newest));
  }
}

TEST_F(NewsFolder, TheRingIsReadAsItWasBeforeAStoppedChange) {
  MarketDescription d;
  d.newsLines = {"kept"};
  buildMarket(folder.path, d);
  RecordFile news = openRecordFile(kNewsFileName, kLogLineRecordLength, OpenMode::existing);
  // A change stopped between its data writes: its journal holds the two records as they were.
  writeJournal(imagesOf({{kNewsFileName, kLogLineRecordLength, std::filesystem::file_size(kNewsFileName),
                          {{1, *readRecordBytes(news, 1)}, {3, *readRecordBytes(news, 3)}}}}));
  writeRecordBytes(news, 1, encodeLineFileHeader(3));
  writeRecordBytes(news, 3, encodeLine("half written"));
  const std::vector<std::string> lines = readNewsLines();
  EXPECT_EQ(lines[0], padText("kept", 72));
  EXPECT_FALSE(journalExists());
  EXPECT_EQ(*readRecordBytes(news, 1), encodeLineFileHeader(2));
}

}  // namespace news_ring_test
