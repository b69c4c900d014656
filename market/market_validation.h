#pragma once
// Checks an opened market for damaged or foreign data files before anything
// reads a record by a number the files cannot back up.

#include "market/market_files.h"

// Record lengths, header counts, the market header's days and slot, company
// prices (the rule of market/price_rule.h), and the company and trader every
// position in use names. Throws Failure of the kind damaged, whose message
// names the file and what is wrong with it.
void validateMarketFiles(const MarketFiles& m);
