#pragma once
// What the web pages are made of: the market as maintenance committed it,
// held by reference for the time the pages are written.

#include <string>
#include <vector>

#include "market/records.h"
#include "platform/clock.h"

struct SiteMarket {
  ClockReading now;                            // the run's date
  int today = 0;                               // DayNumber of `now`
  const MarketHeader& header;
  const IndexRecord& index;
  const std::vector<CompanyRecord>& companies; // record c at [c - 3]
  const std::vector<TraderRecord>& traders;    // record r at [r - 2]
  int rankingHead = 0;                         // best trader's record, 0 when none is ranked
  std::vector<std::string> news;               // the news ring, newest first
};
