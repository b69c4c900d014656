/*
 * Gives each company record a file name and builds its page as one HTML string. The names are made
 * for the whole list at once, since a duplicate shows only against the records before it, while a
 * page needs just the market and a record number. A page grows in reading order, from the frame's
 * start through quote, chart and table to the frame's end.
 */
#include "web/company_page.h"

#include <set>

#include "web/html_text.h"
#include "web/page_frame.h"
#include "web/price_chart.h"
#include "web/site_figures.h"

namespace {

// The underscore is escaped too, so two different symbols can't end up alike: "A.B" gives "A_2EB"
// and "A_B" gives "A_5FB".
std::string fileSafe(const std::string& symbol) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  for (const char ch : symbol) {
    // Unsigned, because a negative char shifted right would index before kHex.
    const auto byte = static_cast<unsigned char>(ch);
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) {
      out += ch;
    } else {
      out += '_';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

// "Today", "1 day ago", "2 days ago" ... for the rows of every page, made once.
const std::string& daysAgoText(int days) {
  static const std::vector<std::string> labels = [] {
    std::vector<std::string> texts{"Today", "1 day ago"};
    for (int d = 2; d < kHistorySlots; ++d) texts.push_back(std::to_string(d) + " days ago");
    return texts;
  }();
  // No range check: days must lie from 0 to kHistorySlots - 1.
  return labels[static_cast<std::size_t>(days)];
}

}  // namespace

std::vector<std::string> companyPageNames(const std::vector<CompanyRecord>& companies) {
  std::vector<std::string> names;
  std::set<std::string> taken;
  for (std::size_t k = 0; k < companies.size(); ++k) {
    std::string name = "company-" + fileSafe(companies[k].symbol());
    if (!taken.insert(name).second) {
      // Records count from 3, as in companyPage: a second "ABC" at k = 4 becomes "company-ABC-7".
      // fileSafe turns a hyphen into "_2D", so the suffix can't match another symbol's name.
      name += "-" + std::to_string(k + 3);
      taken.insert(name);
    }
    names.push_back(name + ".html");
  }
  return names;
}

std::string companyPage(const SiteMarket& market, int c) {
  const CompanyRecord& co = market.companies[static_cast<std::size_t>(c - 3)];
  const int currentSlot = static_cast<int>(market.header.currentSlot);
  const std::vector<float> history = historyOldestFirst(co.history, currentSlot);
  // Escaped once here, as title, heading and chart description take the text as it is.
  const std::string symbol = htmlText(co.symbol());
  const std::string name = htmlText(co.displayName());
  std::string page;
  page.reserve(8192);
  appendPageStart(page, symbol + " " + name);
  page += "<dl class=\"quote\">";
  appendDefinition(page, "60-day high", priceText(co.high60));
  appendDefinition(page, "60-day low", priceText(co.low60));
  appendDefinition(page, "Last", priceText(co.price));
  appendDefinition(page, "Change", changeText(co.price - yesterdayValue(co.history, currentSlot)));
  appendDefinition(page, "Shares outstanding", wholeText(co.sharesOutstanding));
  page += "</dl>\n";
  page += priceChart(history, "Price of " + symbol + " over the last 60 trading days, from " +
                                  priceText(history.front()) + " to " + priceText(history.back()) +
                                  " today");
  page += "<table class=\"history\">\n<caption>The last 60 trading days, newest first</caption>\n"
          "<thead><tr><th scope=\"col\">Day</th><th scope=\"col\">Last</th><th scope=\"col\">Change</th></tr></thead>\n"
          "<tbody>\n";
  // The newest value is last, so k = size - 1 gives 0 days, "Today"; k is signed so that the loop
  // can end below 0.
  for (int k = static_cast<int>(history.size()) - 1; k >= 0; --k) {
    const std::size_t i = static_cast<std::size_t>(k);
    page += "<tr>";
    appendCell(page, daysAgoText(static_cast<int>(history.size()) - 1 - k));
    appendCell(page, priceText(history[i]));
    appendCell(page, k == 0 ? "" : changeText(history[i] - history[i - 1]));  // the oldest has no day before
    page += "</tr>\n";
  }
  page += "</tbody>\n</table>\n";
  appendPageEnd(page, market.now);
  return page;
}
