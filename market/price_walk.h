#pragma once
// The simulated 60 trading days every company starts with, and the market
// index summed from them.

#include <vector>

#include "market/records.h"
#include "platform/random.h"

struct WalkedHistory {
  PriceHistory slots{};  // slot 1 the starting price, slot 60 today
  float high = 0;
  float low = 0;
};

// Each day moves the price by a whole number of eighths between -step and
// +step, step = floor(price / 5) + 2, every value equally likely; a move
// outside the company price rule (below 1.00, or above the highest price) is
// drawn again. The start must be a starting price (market/price_rule.h).
WalkedHistory walkPrices(float startPrice, const RandomDraw& draw);

// Slot j of the index is the sum of slot j over all companies; high and low over the slots.
WalkedHistory sumHistories(const std::vector<PriceHistory>& companies);
