/*
 * Makes price histories: a random walk in eighths for one company, and the slot-by-slot sum of
 * many for the index.
 */
#include "market/price_walk.h"

#include <algorithm>
#include <cmath>

#include "market/price_rule.h"

WalkedHistory walkPrices(float startPrice, const RandomDraw& draw) {
  WalkedHistory w;
  float p = startPrice;
  w.slots[0] = p;
  w.high = p;
  w.low = p;
  for (int slot = 2; slot <= kHistorySlots; ++slot) {
    const int step = static_cast<int>(std::floor(p / 5.0f)) + 2;
    float q = 0;
    // A start below 0.75 might never end this loop: from 0.5 the step is 2, and the best move
    // gives only 0.75, still under 1.00.
    do {
      const int r = draw(2 * step + 1);
      // At a price of 12 the step is 4: r = 1 adds 0.5 and r = 9 takes 0.5 off.
      q = p + static_cast<float>(step + 1 - r) * 0.125f;
    } while (!isCompanyPrice(q));
    p = q;
    w.slots[slot - 1] = p;
    w.high = std::max(w.high, p);
    w.low = std::min(w.low, p);
  }
  return w;
}

WalkedHistory sumHistories(const std::vector<PriceHistory>& companies) {
  WalkedHistory w;
  for (int slot = 1; slot <= kHistorySlots; ++slot) {
    float sum = 0;
    for (const PriceHistory& h : companies) sum += h[slot - 1];
    w.slots[slot - 1] = sum;
    // The first sum sets both bounds; starting from 0 would hold the low at 0.
    w.high = slot == 1 ? sum : std::max(w.high, sum);
    w.low = slot == 1 ? sum : std::min(w.low, sum);
  }
  return w;
}
