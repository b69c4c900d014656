#pragma once
// The news items of a trading day (market/news_ring.h stores them).

#include <string>

#include "platform/random.h"

struct NewsItem {
  std::string text;   // padded: 42 characters for company items, 51 for economic ones
  int effect = 0;     // added to the trend of the company or of the market
};

// Row randomInt(12) of the company table; the text begins with a blank, as it follows the symbol.
NewsItem companyNewsItem(const RandomDraw& draw);
// Row randomInt(14) of the economic table.
NewsItem economicNewsItem(const RandomDraw& draw);
