/*
 * Turns the traders' linked ranking into numbered HTML pages. rankedTraders follows the links once
 * and returns flat rows; rankingPageCount says how many pages these fill, and rankingPage renders
 * one slice of them. The links between pages come from rankingPageName, so a page must be stored
 * under the name it gives.
 */
#include "web/ranking_pages.h"

#include <algorithm>

#include "web/html_text.h"
#include "web/page_frame.h"
#include "web/site_figures.h"

namespace {

// A null rel leaves the attribute out, as for the plain page numbers.
void appendPageLink(std::string& page, int pageNumber, const std::string& text, const char* rel) {
  page += "<a href=\"";
  page += rankingPageName(pageNumber);
  page += "\"";
  if (rel != nullptr) {
    page += " rel=\"";
    page += rel;
    page += "\"";
  }
  page += ">";
  page += text;
  page += "</a>";
}

// Previous, next and every page by number, the page shown named but not linked.
void appendPageNavigation(std::string& page, int pageNumber, int pageCount) {
  if (pageCount == 1) return;
  page += "<nav class=\"pages\" aria-label=\"Ranking pages\"><p>";
  if (pageNumber > 1) {
    appendPageLink(page, pageNumber - 1, "Previous", "prev");
    page += ' ';
  }
  if (pageNumber < pageCount) {
    appendPageLink(page, pageNumber + 1, "Next", "next");
    page += ' ';
  }
  page += "</p><p>Page:";
  for (int n = 1; n <= pageCount; ++n) {
    page += ' ';
    if (n == pageNumber) {
      page += "<strong aria-current=\"page\">" + std::to_string(n) + "</strong>";
    } else {
      appendPageLink(page, n, std::to_string(n), nullptr);
    }
  }
  page += "</p></nav>\n";
}

}  // namespace

std::vector<RankedTrader> rankedTraders(const SiteMarket& market) {
  std::vector<RankedTrader> ranked;
  ranked.reserve(market.traders.size());
  // Trader records count from 2: with 3 traders the valid numbers are 2 to 4, at indexes 0 to 2.
  const int last = static_cast<int>(market.traders.size()) + 1;
  // A number outside the records, such as 0, ends the walk; the size test stops links that form a
  // loop.
  for (int r = market.rankingHead; r >= 2 && r <= last && ranked.size() < market.traders.size();) {
    const TraderRecord& t = market.traders[static_cast<std::size_t>(r - 2)];
    // The name is a view, not a copy, so the market must outlive the rows.
    ranked.push_back(RankedTrader{t.name, t.netWorth, t.returnRate, market.today - t.joinedDay});
    r = t.nextRanked;
  }
  return ranked;
}

int rankingPageCount(std::size_t rankedCount) {
  // Rounds up: 2001 rows give 3000 / 1000 = 3, while 0 rows give 999 / 1000 = 0, which max lifts
  // to 1.
  return std::max(1, static_cast<int>((rankedCount + kRankingRowsPerPage - 1) / kRankingRowsPerPage));
}

std::string rankingPageName(int pageNumber) {
  return pageNumber == 1 ? kRankingPageName : "ranking-" + std::to_string(pageNumber) + ".html";
}

std::string rankingPage(const SiteMarket& market, const std::vector<RankedTrader>& ranked, int pageNumber) {
  const int pageCount = rankingPageCount(ranked.size());
  // Page 3 of 2001 rows spans 2000 to 2001, a single row. A page number past the count could put
  // first beyond end and make the subtraction below wrap.
  const std::size_t first = static_cast<std::size_t>(pageNumber - 1) * kRankingRowsPerPage;
  const std::size_t end = std::min(ranked.size(), first + kRankingRowsPerPage);
  std::string page;
  page.reserve(4096 + 96 * (end - first));
  appendPageStart(page, pageCount == 1 ? std::string("Rankings")
                                       : "Rankings, page " + std::to_string(pageNumber) + " of " +
                                             std::to_string(pageCount));
  appendPageNavigation(page, pageNumber, pageCount);
  if (ranked.empty()) {
    page += "<p>No trader is ranked yet.</p>\n";
  } else {
    page += "<div class=\"wide\">\n<table class=\"ranking\">\n<caption>Ranked by annual rate of return, as of ";
    page += fullDateText(market.now);
    page += "</caption>\n<thead><tr><th scope=\"col\">Rank</th><th scope=\"col\">Investor</th>"
            "<th scope=\"col\">Net worth</th><th scope=\"col\">Days</th><th scope=\"col\">ROR</th></tr></thead>\n"
            "<tbody>\n";
    for (std::size_t k = first; k < end; ++k) {
      const RankedTrader& t = ranked[k];
      page += "<tr>";
      // Counts over the whole ranking, so page 2 starts at 1001.
      appendCell(page, std::to_string(k + 1));
      page += "<td>";
      // Writes straight into the page, sparing a temporary string per row.
      appendHtmlText(page, t.name);
      page += "</td>";
      appendCell(page, priceText(t.netWorth));
      appendCell(page, std::to_string(t.days));
      appendCell(page, priceText(t.returnRate));
      page += "</tr>\n";
    }
    page += "</tbody>\n</table>\n</div>\n";
  }
  appendPageNavigation(page, pageNumber, pageCount);
  appendPageEnd(page, market.now);
  return page;
}
