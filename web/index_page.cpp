/*
 * Builds the front page as one string: index figures, chart, the day's news, then links to the
 * quotes and ranking pages. The index figures and the chart share one index record, while the news
 * is picked by date out of the market's lines. Stored news text is escaped on its way in; the
 * other pieces are fixed markup or formatted figures.
 */
#include "web/index_page.h"

#include "web/html_text.h"
#include "web/page_frame.h"
#include "web/price_chart.h"
#include "web/site_figures.h"

namespace {

// The news lines the run's date stamps ("mm-dd "), newest first, without the stamp.
void appendDaysNews(std::string& page, const SiteMarket& market) {
  const std::string stamp = monthDayStamp(market.now) + " ";
  // Gathered apart from the page, since only after the loop is it known whether a list or the "No
  // news" sentence belongs under the heading.
  std::string items;
  for (const std::string& line : market.news) {
    // A line shorter than the stamp compares unequal too, so the substr below never starts past
    // the end. On March 5, "03-05 Rates fall" leaves "Rates fall".
    if (line.compare(0, stamp.size(), stamp) != 0) continue;
    items += "<li>";
    items += htmlText(std::string_view(line).substr(stamp.size()));
    items += "</li>\n";
  }
  page += "<section>\n<h2>Financial news of ";
  page += fullDateText(market.now);
  page += "</h2>\n";
  page += items.empty() ? "<p>No news today.</p>\n" : "<ul class=\"news\">\n" + items + "</ul>\n";
  page += "</section>\n";
}

}  // namespace

std::string indexPage(const SiteMarket& market) {
  const IndexRecord& index = market.index;
  std::string page;
  page.reserve(8192);
  appendPageStart(page, "The Quarn Street Jorvo Stock Market");
  page += "<section>\n<h2>Market statistics</h2>\n<dl class=\"quote\">";
  appendDefinition(page, "Market Value Index", priceText(index.price));
  appendDefinition(page, "60-day high", priceText(index.high60));
  appendDefinition(page, "60-day low", priceText(index.low60));
  appendDefinition(page, "Prime rate", priceText(primeRate(index.primeRateStep)) + " %");
  appendDefinition(page, "Total market value", "$ " + priceText(index.totalMarketValue));
  page += "</dl>\n";
  // Oldest first whatever slot is current, so front and back are the chart's two ends.
  const std::vector<float> history = historyOldestFirst(index.history, static_cast<int>(market.header.currentSlot));
  page += priceChart(history, "The Market Value Index over the last 60 trading days, from " +
                                  priceText(history.front()) + " to " + priceText(history.back()) + " today");
  page += "</section>\n";
  appendDaysNews(page, market);
  page += "<section>\n<h2>More</h2>\n<ul>\n<li><a href=\"";
  page += kQuotesPageName;
  page += "\">The quotes of every company</a>, each with its 60-day chart</li>\n<li><a href=\"";
  page += kRankingPageName;
  page += "\">The ranking of the traders</a></li>\n</ul>\n</section>\n";
  appendPageEnd(page, market.now);
  return page;
}
