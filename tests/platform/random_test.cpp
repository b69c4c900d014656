#include "platform/random.h"

#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace random_test {

// Chi-square statistic of observed counts against equal expectation.
double chiSquare(const std::vector<int>& counts, double expected) {
  double sum = 0;
  for (int c : counts) sum += (c - expected) * (c - expected) / expected;
  return sum;
}

TEST(RandomInt, StaysInRange) {
  EXPECT_EQ(randomInt(1), 1);
  EXPECT_EQ(randomInt(0), 1);
  for (int i = 0; i < 2000; ++i) {
    const int r = randomInt(13);
    ASSERT_GE(r, 1);
    ASSERT_LE(r, 13);
  }
  for (int i = 0; i < 200; ++i) {
    const int r = randomInt(2147483647);
    ASSERT_GE(r, 1);
  }
}

TEST(RandomInt, UniformOverOneToN) {
  constexpr int kN = 7;
  constexpr int kDraws = 70000;
  std::vector<int> counts(kN, 0);
  for (int i = 0; i < kDraws; ++i) ++counts[randomInt(kN) - 1];
  // 6 degrees of freedom; 35 is far beyond the one-in-a-million level.
  EXPECT_LT(chiSquare(counts, double(kDraws) / kN), 35.0);
}

// Draws with the clock held still (as when it has not ticked between draws)
// and with the real clock: consecutive pairs must be spread evenly over all
// n * n combinations, with repeats no more frequent than 1 in n.
TEST(RandomInt, ConsecutiveDrawsDoNotRepeatOrCorrelate) {
  constexpr int kN = 6;
  constexpr int kPairs = 36000;
  for (bool frozenClock : {true, false}) {
    std::vector<int> pairCounts(kN * kN, 0);
    int repeats = 0;
    double sumXY = 0, sumX = 0, sumXX = 0;
    int previous = frozenClock ? randomIntAt(kN, 12345) : randomInt(kN);
    for (int i = 0; i < kPairs; ++i) {
      const int next = frozenClock ? randomIntAt(kN, 12345) : randomInt(kN);
      ++pairCounts[(previous - 1) * kN + (next - 1)];
      if (next == previous) ++repeats;
      sumXY += double(previous) * next;
      sumX += next;
      sumXX += double(next) * next;
      previous = next;
    }
    // 35 degrees of freedom; 80 is beyond the one-in-a-million level.
    EXPECT_LT(chiSquare(pairCounts, double(kPairs) / (kN * kN)), 80.0) << "frozen " << frozenClock;
    EXPECT_NEAR(double(repeats) / kPairs, 1.0 / kN, 0.02) << "frozen " << frozenClock;
    const double mean = sumX / kPairs;
    const double variance = sumXX / kPairs - mean * mean;
    const double lagOneCorrelation = (sumXY / kPairs - mean * mean) / variance;
    EXPECT_LT(std::fabs(lagOneCorrelation), 0.03) << "frozen " << frozenClock;
  }
}

TEST(RandomInt, FrozenClockStillMovesOn) {
  std::array<int, 64> draws{};
  for (int& d : draws) d = randomIntAt(1000000, 42);
  int distinct = 0;
  for (std::size_t i = 0; i < draws.size(); ++i) {
    bool seen = false;
    for (std::size_t j = 0; j < i; ++j) seen = seen || draws[j] == draws[i];
    if (!seen) ++distinct;
  }
  EXPECT_GE(distinct, 62);
}

}  // namespace random_test
