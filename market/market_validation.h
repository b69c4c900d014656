#pragma once
// Checks an opened market for damaged or foreign data files before anything
// reads a record by a number the files cannot back up.

#include "market/market_files.h"

// The prices a company may have: below 0.75 no day's move could bring it to
// 1.00 again, and above 1e9 its step in eighths overflows.
constexpr float kLowestCompanyPrice = 0.75f;
constexpr float kHighestCompanyPrice = 1e9f;

// Record lengths, header counts, the market header's days and slot, company
// prices, and the company and trader every position in use names. Throws Failure of the kind
// damaged, whose message names the file and what is wrong with it.
void validateMarketFiles(const MarketFiles& m);
