#pragma once
// Checks an opened market for damaged or foreign data files before anything
// reads a record by a number the files cannot back up.

#include "market/market.h"

#include <string>
#include <vector>

// Record lengths, header counts, the market header's days and slot, company
// prices (the rule of market/price_rule.h), the company and trader every
// position in use names, and the prime rate step. Every program relies on
// these alone: none checks the records again after opening. Throws Failure of the kind damaged, whose message
// names the file and what is wrong with it. With PricesOutsideRule::passed a
// price outside the rule that is still a number is let through; every other
// check holds.
void validateMarketFiles(const Market& m, PricesOutsideRule prices = PricesOutsideRule::refused);

struct CompanyOutsidePriceRule {
  int record = 0;
  std::string symbol;
  float price = 0;
};
// The listed companies whose price the rule does not allow, in record order.
std::vector<CompanyOutsidePriceRule> companiesOutsidePriceRule(const Market& m);
