#include "game/rules/ranking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "tests/support/maint_fixture.h"
#include "tests/support/scratch_dir.h"

namespace ranking_test {

TraderRecord ranked(float rate) {
  TraderRecord t = activeTrader("T" + std::to_string(rate), 10000.0f, 1, 1);
  t.returnRate = rate;
  return t;
}

TraderRecord freeRecord() {
  TraderRecord t;
  t.name = std::string(kTraderNameLength, ' ');
  t.nextRanked = 77;
  return t;
}

// The insertion rule itself, one trader at a time in record order.
int insertOneByOne(std::vector<TraderRecord>& t) {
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
      if (at(cur).returnRate < x) {
        if (prev == 0) {
          at(i).nextRanked = static_cast<std::int16_t>(head);
          head = i;
        } else {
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
  for (int r = head; r != -1 && r != 0; r = t[static_cast<std::size_t>(r - 2)].nextRanked) order.push_back(r);
  return order;
}

TEST(Ranking, DescendingWithTiesInRecordOrderAndFreeRecordsLeftAlone) {
  std::vector<TraderRecord> t{ranked(5), freeRecord(), ranked(-1), ranked(7), ranked(5), ranked(0)};
  const int head = linkRanking(t);
  EXPECT_EQ(head, 5);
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
  std::uniform_int_distribution<int> rate(-6, 6);
  std::uniform_int_distribution<int> freeChance(0, 9);
  for (int round = 0; round < 50; ++round) {
    std::vector<TraderRecord> t;
    for (int k = 0; k < 60; ++k) {
      t.push_back(freeChance(gen) == 0 ? freeRecord() : ranked(static_cast<float>(rate(gen)) * 0.5f));
    }
    t.push_back(ranked(-0.0f));
    t.push_back(ranked(0.0f));
    t.push_back(ranked(std::numeric_limits<float>::infinity()));
    std::vector<TraderRecord> expected = t;
    const int expectedHead = insertOneByOne(expected);
    const int head = linkRanking(t);
    ASSERT_EQ(head, expectedHead);
    for (std::size_t k = 0; k < t.size(); ++k) ASSERT_EQ(t[k].nextRanked, expected[k].nextRanked) << round << " " << k;
  }
}

TEST(Ranking, NotANumberRanksBelowEveryNumber) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<TraderRecord> t{ranked(nan), ranked(-50), ranked(nan), ranked(3)};
  const int head = linkRanking(t);
  EXPECT_EQ(walk(t, head), (std::vector<int>{5, 3, 2, 4}));
}

TEST(Ranking, RebuildOverTheFileWritesTheLinksAndCountsEveryRecord) {
  ScratchFolder folder("ranking");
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
  EXPECT_EQ(dots, 3);
  EXPECT_EQ(readTrader(files, 4).nextRanked, 2);
  EXPECT_EQ(readTrader(files, 2).nextRanked, -1);
  EXPECT_EQ(readTrader(files, 3).nextRanked, 77);
  EXPECT_EQ(readTrader(files, 2).name, f.market.trader(2).name);
  closeMarket(files);
}

}  // namespace ranking_test
