/*
 * Builds one table with a row per company record, walking the records in stored order. Row k takes
 * its link from companyPages[k], so that list must follow the same records in the same order, as
 * companyPageNames makes it, and be no shorter.
 */
#include "web/quotes_page.h"

#include "web/html_text.h"
#include "web/page_frame.h"
#include "web/site_figures.h"

std::string quotesPage(const SiteMarket& market, const std::vector<std::string>& companyPages) {
  const int currentSlot = static_cast<int>(market.header.currentSlot);
  std::string page;
  page.reserve(2048 + 192 * market.companies.size());
  appendPageStart(page, "Quotes");
  page += "<div class=\"wide\">\n<table class=\"quotes\">\n<caption>Every listed company, as of ";
  page += fullDateText(market.now);
  page += "</caption>\n<thead><tr><th scope=\"col\">Symbol</th><th scope=\"col\">Company</th>"
          "<th scope=\"col\">High</th><th scope=\"col\">Low</th><th scope=\"col\">Last</th>"
          "<th scope=\"col\">Change</th><th scope=\"col\">Shares</th></tr></thead>\n<tbody>\n";
  for (std::size_t k = 0; k < market.companies.size(); ++k) {
    const CompanyRecord& co = market.companies[k];
    page += "<tr><td><a href=\"";
    // Put in unescaped: names from companyPageNames hold just letters, digits, "_", "-" and ".".
    page += companyPages[k];
    page += "\">";
    page += htmlText(co.symbol());
    page += "</a></td>";
    appendCell(page, htmlText(co.displayName()));
    appendCell(page, priceText(co.high60));
    appendCell(page, priceText(co.low60));
    appendCell(page, priceText(co.price));
    // A price of 12.5 after 12.25 shows "+.250"; an unchanged one shows "NC".
    appendCell(page, changeText(co.price - yesterdayValue(co.history, currentSlot)));
    appendCell(page, wholeText(co.sharesOutstanding));
    page += "</tr>\n";
  }
  page += "</tbody>\n</table>\n</div>\n";
  appendPageEnd(page, market.now);
  return page;
}
