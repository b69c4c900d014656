#pragma once
// One page per listed company: its quote, its 60-day price history as a
// chart and the same figures as a table.

#include <string>
#include <vector>

#include "web/site_market.h"

// The page name of each company, in record order: "company-" and the ticker
// symbol, letters and digits as they are and any other byte as "_" and two hex
// digits; a symbol another company before it already has gets its record number too.
std::vector<std::string> companyPageNames(const std::vector<CompanyRecord>& companies);

// The page of company record `c`.
std::string companyPage(const SiteMarket& market, int c);
