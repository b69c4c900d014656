/*
 * Checks the ranking, a linked list threaded through the trader records: a head record number,
 * then nextRanked from record to record until -1. linkRanking is compared with insertOneByOne, a
 * slow but plain version of the same rule, on copies of the same random records, while walk turns
 * the links into an order for the hand-written cases. The last test runs rankTraders over files.
 * Record numbers start at 2, so record r is element r - 2 of a vector.
 */
#include "game/rules/ranking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "tests/support/maint_fixture.h"
#include "tests/support/scratch_dir.h"

namespace ranking_test {

// The rate also goes into the name, so records with different rates can usually be told apart by
// name.
TraderRecord ranked(float rate) {
  TraderRecord t = activeTrader("T" + std::to_string(rate), 10000.0f, 1, 1);
  t.returnRate = rate;
  return t;
}

// A blank name marks the record as free. The 77 is a marker: if it survives, the ranking has not
// written to the record.
TraderRecord freeRecord() {
  TraderRecord t;
  t.name = std::string(kTraderNameLength, ' ');
  t.nextRanked = 77;
  return t;
}

// The insertion rule itself, one trader at a time in record order.
int insertOneByOne(std::vector<TraderRecord>& t) {
  // 0 means that no trader has been linked yet, and it is also the result when all records are
  // free.
  int head = 0;
  auto at = [&](int r) -> TraderRecord& { return t[static_cast<std::size_t>(r - 2)]; };
  for (int i = 2; i <= static_cast<int>(t.size()) + 1; ++i) {
    if (at(i).isFree()) continue;
    const float x = at(i).returnRate;
    if (head == 0) {
      head = i;
      at(i).nextRanked = -1;
      continue;
    }
    int cur = head;
    int prev = 0;
    for (;;) {
      // The comparison is strict, so a new trader walks past equal rates and lands behind them,
      // which keeps ties in record order. A NaN already in the list is also walked past, so a
      // number could end up behind it; for that reason the random tests give this function no NaN.
      if (at(cur).returnRate < x) {
        if (prev == 0) {
          at(i).nextRanked = static_cast<std::int16_t>(head);
          head = i;
        } else {
          // The new record takes over the link of the one before it first; the other way round,
          // the rest of the list would be lost.
          at(i).nextRanked = at(prev).nextRanked;
          at(prev).nextRanked = static_cast<std::int16_t>(i);
        }
        break;
      }
      if (at(cur).nextRanked == -1) {
        at(cur).nextRanked = static_cast<std::int16_t>(i);
        at(i).nextRanked = -1;
        break;
      }
      prev = cur;
      cur = at(cur).nextRanked;
    }
  }
  return head;
}

std::vector<int> walk(const std::vector<TraderRecord>& t, int head) {
  std::vector<int> order;
  // Stops at -1 after the last trader and at 0 when the list has no head.
  for (int r = head; r != -1 && r != 0; r = t[static_cast<std::size_t>(r - 2)].nextRanked) order.push_back(r);
  return order;
}

TEST(Ranking, DescendingWithTiesInRecordOrderAndFreeRecordsLeftAlone) {
  std::vector<TraderRecord> t{ranked(5), freeRecord(), ranked(-1), ranked(7), ranked(5), ranked(0)};
  const int head = linkRanking(t);
  EXPECT_EQ(head, 5);
  // Records 2 and 6 both have rate 5 and stay in that order between record 5 with 7 and record 7
  // with 0.
  EXPECT_EQ(walk(t, head), (std::vector<int>{5, 2, 6, 7, 4}));
  EXPECT_EQ(t[1].nextRanked, 77);
  EXPECT_EQ(t[2].nextRanked, -1);
}

TEST(Ranking, NoTradersGivesHeadZero) {
  std::vector<TraderRecord> none;
  EXPECT_EQ(linkRanking(none), 0);
  std::vector<TraderRecord> onlyFree{freeRecord(), freeRecord()};
  EXPECT_EQ(linkRanking(onlyFree), 0);
  EXPECT_EQ(onlyFree[0].nextRanked, 77);
}

TEST(Ranking, WritesExactlyTheLinksOfTheInsertionRule) {
  std::mt19937 gen(12345);
  // Halved, these give only 13 different rates from -3 to 3 for 60 records, so ties are certain to
  // be plentiful.
  std::uniform_int_distribution<int> rate(-6, 6);
  std::uniform_int_distribution<int> freeChance(0, 9);
  for (int round = 0; round < 50; ++round) {
    std::vector<TraderRecord> t;
    for (int k = 0; k < 60; ++k) {
      t.push_back(freeChance(gen) == 0 ? freeRecord() : ranked(static_cast<float>(rate(gen)) * 0.5f));
    }
    // The two zeros compare equal, so -0 in record 62 has to stay ahead of +0 in record 63
    // although their bits differ.
    t.push_back(ranked(-0.0f));
    t.push_back(ranked(0.0f));
    t.push_back(ranked(std::numeric_limits<float>::infinity()));
    // Copied before linking, so both versions start from the same records and untouched links must
    // match too.
    std::vector<TraderRecord> expected = t;
    const int expectedHead = insertOneByOne(expected);
    const int head = linkRanking(t);
    ASSERT_EQ(head, expectedHead);
    for (std::size_t k = 0; k < t.size(); ++k) ASSERT_EQ(t[k].nextRanked, expected[k].nextRanked) << round << " " << k;
  }
}

// Rates over the whole range of floats (every byte of them varies), many
// repeated, the two zeros and the infinities among them.
TEST(Ranking, RatesOfEveryMagnitudeKeepTheInsertionRule) {
  std::mt19937 gen(777);
  std::uniform_int_distribution<std::uint32_t> bits;
  std::uniform_int_distribution<int> pick(0, 9);
  for (int round = 0; round < 20; ++round) {
    std::vector<float> seen{0.0f, -0.0f, std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min()};
    std::vector<TraderRecord> t;
    for (int k = 0; k < 400; ++k) {
      float rate = std::bit_cast<float>(bits(gen));
      if (std::isnan(rate)) rate = 1.0f;
      // About four in ten rates repeat an earlier one or one of the five special values.
      if (pick(gen) < 4) rate = seen[static_cast<std::size_t>(bits(gen) % seen.size())];
      seen.push_back(rate);
      t.push_back(pick(gen) == 0 ? freeRecord() : ranked(rate));
    }
    std::vector<TraderRecord> expected = t;
    const int expectedHead = insertOneByOne(expected);
    ASSERT_EQ(linkRanking(t), expectedHead);
    for (std::size_t k = 0; k < t.size(); ++k) ASSERT_EQ(t[k].nextRanked, expected[k].nextRanked) << round << " " << k;
  }
}

TEST(Ranking, NotANumberAmongManyRatesComesLastInRecordOrder) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<TraderRecord> t;
  for (int k = 0; k < 300; ++k) {
    // NaNs of both signs are mixed in, since the sign bit must not move a NaN to the top. The
    // other rates run from -50 to 50 and repeat.
    const float rate = k % 7 == 0 ? (k % 2 ? nan : -nan) : static_cast<float>((k * 37) % 101) - 50.0f;
    t.push_back(ranked(rate));
  }
  const std::vector<int> order = walk(t, linkRanking(t));
  ASSERT_EQ(order.size(), t.size());
  std::vector<int> nanRecords;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const float rate = t[static_cast<std::size_t>(order[i] - 2)].returnRate;
    if (std::isnan(rate)) {
      nanRecords.push_back(order[i]);
      continue;
    }
    ASSERT_TRUE(nanRecords.empty()) << "a number after a NaN at " << i;
    if (i > 0) {
      const float above = t[static_cast<std::size_t>(order[i - 1] - 2)].returnRate;
      ASSERT_TRUE(above > rate || (above == rate && order[i - 1] < order[i])) << i;
    }
  }
  // k is a multiple of 7 for 0, 7 ... 294, which makes 43 records.
  EXPECT_EQ(nanRecords.size(), 43u);
  EXPECT_TRUE(std::is_sorted(nanRecords.begin(), nanRecords.end()));
}

TEST(Ranking, NotANumberRanksBelowEveryNumber) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<TraderRecord> t{ranked(nan), ranked(-50), ranked(nan), ranked(3)};
  const int head = linkRanking(t);
  EXPECT_EQ(walk(t, head), (std::vector<int>{5, 3, 2, 4}));
}

TEST(Ranking, RebuildOverTheFileWritesTheLinksAndCountsEveryRecord) {
  ScratchFolder folder("ranking");
  // The market is written and opened without a path, so the test works inside its own scratch
  // folder.
  CurrentDirectoryGuard here(folder.path);
  MaintFixture f;
  f.addTrader(ranked(1));
  f.market.traders.push_back(freeRecord());
  f.addTrader(ranked(2));
  writeMarketFiles(f.market);
  Market files = openMarket();
  int dots = 0;
  const int head = rankTraders(files, [&] { ++dots; });
  EXPECT_EQ(head, 4);
  // The callback runs once per record, the free one included.
  EXPECT_EQ(dots, 3);
  EXPECT_EQ(readTrader(files, 4).nextRanked, 2);
  EXPECT_EQ(readTrader(files, 2).nextRanked, -1);
  EXPECT_EQ(readTrader(files, 3).nextRanked, 77);
  // Only the link may change when a record is written back.
  EXPECT_EQ(readTrader(files, 2).name, f.market.trader(2).name);
  closeMarket(files);
}

}  // namespace ranking_test
