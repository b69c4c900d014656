#pragma once
// The ranking list through the traders' nextRanked links: descending
// returnRate, equal rates in record order, -1 after the last. Shared by the
// game's rankings command and maintenance.

#include <functional>

#include "market/market_files.h"

// Rebuilds the links of every trader in use over records 2 ... traderHighest
// and returns the head (0 when no trader is in use). `eachRecord` runs once per
// record examined, free ones included (the progress dots).
int rankTraders(const MarketFiles& m, const std::function<void()>& eachRecord);
