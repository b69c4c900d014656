#pragma once
// The quotes of every listed company in record order, with the figures of
// the game's quotes: 60-day high and low, last price, change since the day
// before and the shares all traders hold; each symbol links to its company's page.

#include <string>
#include <vector>

#include "web/site_market.h"

std::string quotesPage(const SiteMarket& market, const std::vector<std::string>& companyPages);
