#pragma once
// The site's front page: the market index with its 60-day chart, the prime
// rate and the total market value, the day's news and the way to the quotes
// and the rankings.

#include <string>

#include "web/site_market.h"

std::string indexPage(const SiteMarket& market);
