#include "market/price_walk.h"

#include <algorithm>
#include <deque>

#include <gtest/gtest.h>

namespace price_walk_test {

// Every move stays within step eighths, lands on the eighths grid of the
// start, never goes below 1.00, and high/low bound the slots.
void expectWalkRules(float start, const WalkedHistory& w) {
  EXPECT_EQ(w.slots[0], start);
  for (int j = 1; j < kHistorySlots; ++j) {
    const float previous = w.slots[j - 1];
    const int step = static_cast<int>(previous / 5.0f) + 2;
    const float move = (w.slots[j] - previous) / 0.125f;
    EXPECT_EQ(move, static_cast<float>(static_cast<int>(move))) << "slot " << j + 1;
    EXPECT_LE(std::abs(move), step) << "slot " << j + 1;
    EXPECT_GE(w.slots[j], 1.0f);
    EXPECT_LE(w.slots[j], 32749.875f);
  }
  EXPECT_EQ(w.high, *std::max_element(w.slots.begin(), w.slots.end()));
  EXPECT_EQ(w.low, *std::min_element(w.slots.begin(), w.slots.end()));
}

TEST(PriceWalk, DrawsMapToEighths) {
  // Price 20: step 6, 13 outcomes; draw 1 is +6 eighths, 7 is no move, 13 is -6.
  std::vector<int> asked;
  std::deque<int> script = {1, 7, 13};
  const WalkedHistory w = walkPrices(20.0f, [&](int n) {
    asked.push_back(n);
    const int r = script.empty() ? 7 : script.front();
    if (!script.empty()) script.pop_front();
    return r;
  });
  EXPECT_EQ(asked.front(), 13);
  EXPECT_EQ(w.slots[1], 20.75f);
  EXPECT_EQ(w.slots[2], 20.75f);
  EXPECT_EQ(w.slots[3], 20.0f);
  EXPECT_EQ(w.slots[59], 20.0f);
  EXPECT_EQ(w.high, 20.75f);
  EXPECT_EQ(w.low, 20.0f);
  // Price 4: step 2, 5 outcomes.
  asked.clear();
  walkPrices(4.0f, [&](int n) {
    asked.push_back(n);
    return 3;
  });
  EXPECT_EQ(asked.front(), 5);
}

TEST(PriceWalk, AMoveBelowOneIsDrawnAgain) {
  // Start 0.75, step 2: only draws 1 (+2 eighths) reach 1.00; the others are repeated.
  std::deque<int> script = {5, 4, 3, 2, 1};
  int draws = 0;
  const WalkedHistory w = walkPrices(0.75f, [&](int) {
    ++draws;
    if (script.empty()) return 3;
    const int r = script.front();
    script.pop_front();
    return r;
  });
  EXPECT_EQ(w.slots[0], 0.75f);
  EXPECT_EQ(w.slots[1], 1.0f);
  EXPECT_EQ(draws, 5 + 58);
  EXPECT_EQ(w.low, 0.75f);
}

TEST(PriceWalk, AMoveAboveTheHighestPriceIsDrawnAgain) {
  // Start 32749.875, the highest price, step 6551: draw 1 would pass it and is repeated.
  std::deque<int> script = {1, 1, 6552};
  const WalkedHistory w = walkPrices(32749.875f, [&](int n) {
    if (script.empty()) return n;  // every later day moves down as far as it can
    const int r = script.front();
    script.pop_front();
    return r;
  });
  EXPECT_EQ(w.slots[1], 32749.875f);
  EXPECT_EQ(w.high, 32749.875f);
}

TEST(PriceWalk, RandomWalksKeepTheRules) {
  for (float start : {0.75f, 1.0f, 4.0f, 20.0f, 20.125f, 99.5f, 1000.0f, 32000.0f, 32749.875f}) {
    for (int run = 0; run < 20; ++run) expectWalkRules(start, walkPrices(start, randomInt));
  }
}

TEST(PriceWalk, IndexSumsEverySlot) {
  PriceHistory a{}, b{};
  for (int i = 0; i < kHistorySlots; ++i) {
    a[i] = 10.0f + i;
    b[i] = 50.0f - i;
  }
  b[10] = 100.0f;
  const WalkedHistory sum = sumHistories({a, b});
  EXPECT_EQ(sum.slots[0], 60.0f);
  EXPECT_EQ(sum.slots[10], 120.0f);
  EXPECT_EQ(sum.high, 120.0f);
  EXPECT_EQ(sum.low, 60.0f);
  const WalkedHistory none = sumHistories({});
  EXPECT_EQ(none.slots[59], 0.0f);
  EXPECT_EQ(none.high, 0.0f);
  EXPECT_EQ(none.low, 0.0f);
}

}  // namespace price_walk_test
