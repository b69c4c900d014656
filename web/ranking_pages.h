#pragma once
// The ranking of every trader in the order of the ranking list (descending
// rate of return, equal rates in record order), in pages of a thousand
// rows, with the figures of the game's rankings.

#include <string>
#include <string_view>
#include <vector>

#include "web/site_market.h"

inline constexpr int kRankingRowsPerPage = 1000;

// What a ranking row shows of a trader.
struct RankedTrader {
  std::string_view name;   // the stored field, blanks and all
  float netWorth = 0;
  float returnRate = 0;
  int days = 0;            // in the game: today - joinedDay
};

// The traders of the ranking list from its head, best first; a link outside
// the trader records, or one that would go round again, ends it. The rows are
// taken in the one walk of the list, so the pages read them in order.
std::vector<RankedTrader> rankedTraders(const SiteMarket& market);

// At least one page, also when nobody is ranked.
int rankingPageCount(std::size_t rankedCount);
// "ranking.html" for page 1, "ranking-N.html" after it.
std::string rankingPageName(int pageNumber);
// Page `pageNumber` (1 ...) of the ranking `ranked`.
std::string rankingPage(const SiteMarket& market, const std::vector<RankedTrader>& ranked, int pageNumber);
