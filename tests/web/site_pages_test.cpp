// The pages of the market's web site, made in memory: their figures against
// the market, the ranking's order and pages, the day's news, and outside
// names made safe.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/rules/ranking.h"
#include "tests/support/html_rows.h"
#include "tests/support/maint_fixture.h"
#include "web/company_page.h"
#include "web/html_text.h"
#include "web/index_page.h"
#include "web/quotes_page.h"
#include "web/ranking_pages.h"
#include "door/number_text.h"
#include "web/site_figures.h"

namespace site_pages_test {

// Makes the pages as strings, without touching the disk, and compares them with figures worked out
// by hand. Each test fills the fixture's market, takes a view of it through site(), passes that to
// a page function and picks tables, chart points or exact fragments out of the result. Because
// site() links the ranking when it is called, changes to the traders must come before it. The last
// test leaves pages aside and compares the number formatting with the door's own over a large set
// of values.
struct SitePages : ::testing::Test {
  MaintFixture f;
  std::vector<std::string> news;

  SiteMarket site() {
    const int head = linkRanking(f.market.traders);
    return SiteMarket{f.run.now, f.run.today, f.market.header, f.market.index, f.market.companies,
                      f.market.traders, head, news};
  }
  // A company whose history, oldest first, is `oldestFirst` (60 values), today last.
  int addCompanyWithHistory(const std::string& symbol, const std::vector<float>& oldestFirst) {
    // Starts from a flat company at today's price and then replaces all 60 history values.
    CompanyRecord c = flatCompany(symbol, oldestFirst.back());
    int slot = static_cast<int>(f.market.header.currentSlot);
    // Walks backwards from today. Slots count from 1 and the array from 0, so slot s is index s -
    // 1, and after slot 1 comes slot 60. With today in slot 7, the newest value goes to index 6
    // and the oldest ends up at index 7. The current slot must therefore be set before this method
    // is called.
    for (auto v = oldestFirst.rbegin(); v != oldestFirst.rend(); ++v) {
      c.history[static_cast<std::size_t>(slot - 1)] = *v;
      slot = slot == 1 ? 60 : slot - 1;
    }
    // The quotes print the record's own high and low, so they have to agree with the history just
    // stored.
    c.high60 = *std::max_element(oldestFirst.begin(), oldestFirst.end());
    c.low60 = *std::min_element(oldestFirst.begin(), oldestFirst.end());
    return f.addCompany(c);
  }
};

// Sixty values, so the last is from + 59 * step: rising(10, 0.125) ends at 17.375.
std::vector<float> rising(float from, float step) {
  std::vector<float> v;
  for (int k = 0; k < 60; ++k) v.push_back(from + step * static_cast<float>(k));
  return v;
}

TEST(HtmlText, OutsideTextIsEscapedAndItsLettersBecomeUnicode) {
  // The sharp s is written as two literals because a hex escape takes every hex digit that
  // follows, and the "e" after it is one. The rows also show that trailing blanks are dropped and
  // that a name of blanks alone becomes empty text.
  const struct {
    std::string stored;
    std::string shown;
  } cases[] = {
      {"Alpha & Beta <Holdings>      ", "Alpha &amp; Beta &lt;Holdings&gt;"},
      {"\"Quoted\" 'name'", "&quot;Quoted&quot; &#39;name&#39;"},
      {"M\x81hle \x84rger Stra\xE1" "e", "M\xC3\xBChle \xC3\xA4rger Stra\xC3\x9F" "e"},  // ü ä ß
      {"\x1b[2JWiper\x07", "?[2JWiper?"},  // a terminal's control bytes are no page's
      {"&amp;", "&amp;amp;"},              // a reference typed as a name stays text
      {"                         ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(htmlText(c.stored), c.shown) << c.stored;
}

TEST_F(SitePages, TheQuotesShowTheFiguresOfTheGamesQuotes) {
  std::vector<float> up = rising(10, 0.125f);            // today 17.375, yesterday 17.25
  addCompanyWithHistory("UPP", up);
  f.addCompany(flatCompany("FLT", 5.5f));                // no change: NC
  std::vector<float> jump(60, 10.0f);
  jump.back() = 20.25f;                                   // +10.25: the door's width cuts its sign
  const int jmp = addCompanyWithHistory("JMP", jump);
  f.market.company(jmp).sharesOutstanding = 300;
  std::vector<float> fall(60, 1.5f);
  fall.back() = 0.75f;
  addCompanyWithHistory("DWN", fall);
  const std::string page = quotesPage(site(), companyPageNames(f.market.companies));
  // Columns are symbol, name, 60-day high, low, price, change and shares outstanding. The figures
  // keep the door's style: no zero before the point, and 17.375 printed as 17.37, not rounded up.
  const std::vector<std::vector<std::string>> expected = {
      {"UPP", "UPP Industries", "17.37", "10.00", "17.37", "+.125", "0"},
      {"FLT", "FLT Industries", "5.50", "5.50", "5.50", "NC", "0"},
      {"JMP", "JMP Industries", "20.25", "10.00", "20.25", "+10.250", "300"},
      {"DWN", "DWN Industries", "1.50", ".75", ".75", "-.750", "0"},
  };
  EXPECT_EQ(tableRows(page, "quotes"), expected);
  EXPECT_NE(page.find("<a href=\"company-UPP.html\">UPP</a>"), std::string::npos);
}

TEST_F(SitePages, ACompanyPageChartsAndListsItsSixtyDays) {
  // Must be set before the company is added, since the history is laid out from this slot.
  f.market.header.currentSlot = 7;  // the ring wraps: today in slot 7, the oldest in slot 8
  std::vector<float> history = rising(20, 0.25f);
  // Index 30 would have been 27.50. The table runs from today backwards, so row r shows index 59 -
  // r and the dip lands in row 29: 12 - 27.25 = -15.25. The row above it climbs back by 27.75 - 12
  // = 15.75.
  history[30] = 12.0f;  // a dip in the middle, the lowest value
  const int c = addCompanyWithHistory("CHT", history);
  const std::string page = companyPage(site(), c);
  std::string why;
  EXPECT_TRUE(pointsDrawValues(polylinePoints(page), history, why)) << why;
  const auto rows = tableRows(page, "history");
  ASSERT_EQ(rows.size(), 60u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Today", "34.75", "+.250"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"1 day ago", "34.50", "+.250"}));
  EXPECT_EQ(rows[28], (std::vector<std::string>{"28 days ago", "27.75", "+15.750"}));  // the day after the dip
  EXPECT_EQ(rows[29], (std::vector<std::string>{"29 days ago", "12.00", "-15.250"}));
  EXPECT_EQ(rows[59], (std::vector<std::string>{"59 days ago", "20.00", ""}));  // nothing before it to change from
  EXPECT_NE(page.find("<title id=\"chart-title\">Price of CHT over the last 60 trading days, from 20.00 to 34.75 today"),
            std::string::npos);
  EXPECT_NE(page.find("<dt>Change</dt><dd>+.250</dd>"), std::string::npos);
}

TEST_F(SitePages, AFlatHistoryIsALevelLineInsideTheChart) {
  // High and low are equal here, so a scale made by dividing by their difference would divide by
  // zero.
  const int c = f.addCompany(flatCompany("FLT", 8));
  const auto points = polylinePoints(companyPage(site(), c));
  ASSERT_EQ(points.size(), 60u);
  for (const auto& p : points) EXPECT_EQ(p.second, points.front().second);
  // The chart's y runs between 12 and 192; a level line must lie strictly between them.
  EXPECT_GT(points.front().second, 12.0);   // inside the frame, not on its edge
  EXPECT_LT(points.front().second, 192.0);
}

TEST(CompanyPageNames, SymbolsBecomeSafeUniqueFileNames) {
  std::vector<CompanyRecord> companies;
  // A slash or a dot in a file name could lead out of the site's folder. Characters other than
  // letters and digits here turn into an underscore and their hex code, so a/b gives a_2Fb. The
  // second ABC is the third company, record 5, and takes that number to stay unique.
  for (const char* symbol : {"ABC", "a/b", "ABC", "<&>", "x.."}) companies.push_back(flatCompany(symbol, 1));
  EXPECT_EQ(companyPageNames(companies),
            (std::vector<std::string>{"company-ABC.html", "company-a_2Fb.html", "company-ABC-5.html",
                                      "company-_3C_26_3E.html", "company-x_2E_2E.html"}));
}

TEST_F(SitePages, TheRankingFollowsTheRankingListInPagesOfAThousand) {
  // 2001 traders, rates falling with the record but every tenth one equal to the one before.
  for (int k = 0; k < 2001; ++k) {
    TraderRecord t = activeTrader("Trader " + std::to_string(k), 10000, 60 + k % 5, 74);
    // k % 10 / 9 is 1 only when k ends in 9, so trader 9 gets -(9 - 1) = -8, the same as trader 8.
    // The sign is applied to a whole number, so trader 0 gets a plain 0 and prints 0.00, not a
    // negative zero.
    t.returnRate = static_cast<float>(-(k - k % 10 / 9));
    t.netWorth = 10000.0f + static_cast<float>(k);
    f.addTrader(t);
  }
  // Trader records start at 2, so record 1002 is Trader 1000. Blanking the name is what frees it,
  // and it has to happen before site() links the list.
  f.market.trader(1002).name = std::string(25, ' ');  // a free record takes no rank
  const SiteMarket market = site();
  const std::vector<RankedTrader> ranked = rankedTraders(market);
  // 2001 traders less the freed one: exactly two full pages, with no third, empty one.
  ASSERT_EQ(ranked.size(), 2000u);
  ASSERT_EQ(rankingPageCount(ranked.size()), 2);
  const std::string first = rankingPage(market, ranked, 1);
  const std::string second = rankingPage(market, ranked, 2);
  const auto rows1 = tableRows(first, "ranking");
  const auto rows2 = tableRows(second, "ranking");
  ASSERT_EQ(rows1.size(), 1000u);
  ASSERT_EQ(rows2.size(), 1000u);
  EXPECT_EQ(rows1[0], (std::vector<std::string>{"1", "Trader 0", "10000.00", "14", "0.00"}));
  EXPECT_EQ(rows1[8][4], rows1[9][4]);    // equal rates: record order
  EXPECT_EQ(rows1[9][1], "Trader 9");
  EXPECT_EQ(rows1[10][1], "Trader 10");
  // Ranks go on from page to page instead of starting again at 1.
  EXPECT_EQ(rows2[0][0], "1001");
  EXPECT_EQ(rows2[0][1], "Trader 1001");  // 1000 (record 1002) was freed
  // The day column is 74 - 60 = 14, as 2000 % 5 is 0; the net worth is 10000 + 2000.
  EXPECT_EQ(rows2[999], (std::vector<std::string>{"2000", "Trader 2000", "12000.00", "14", "-2000.00"}));
  EXPECT_NE(first.find("<a href=\"ranking-2.html\" rel=\"next\">Next</a>"), std::string::npos);
  EXPECT_NE(second.find("<a href=\"ranking.html\" rel=\"prev\">Previous</a>"), std::string::npos);
  EXPECT_NE(first.find("<h1>Rankings, page 1 of 2</h1>"), std::string::npos);
  EXPECT_EQ(rankingPageName(1), "ranking.html");
  EXPECT_EQ(rankingPageName(2), "ranking-2.html");
}

TEST_F(SitePages, ABrokenRankingListEndsInsteadOfGoingRound) {
  // These become records 2, 3 and 4, so looped[0] below is record 2.
  for (const char* name : {"Ann", "Bob", "Cy"}) f.addTrader(activeTrader(name, 10000, 70, 74));
  SiteMarket market = site();
  std::vector<TraderRecord> looped = f.market.traders;
  looped[0].nextRanked = 3;
  looped[1].nextRanked = 2;  // 2 -> 3 -> 2 ...
  const SiteMarket broken{market.now, market.today, market.header, market.index, market.companies, looped, 2, {}};
  // The walk is cut off after as many steps as there are traders: 2, 3, 2 makes three entries. A
  // repeated trader is not filtered out; the list merely has to end.
  EXPECT_EQ(rankedTraders(broken).size(), 3u);
  std::vector<TraderRecord> outside = f.market.traders;
  // There is no record 900 among three traders, so the list must stop after Ann instead of reading
  // past the vector.
  outside[0].nextRanked = 900;
  const SiteMarket wild{market.now, market.today, market.header, market.index, market.companies, outside, 2, {}};
  ASSERT_EQ(rankedTraders(wild).size(), 1u);
  EXPECT_EQ(rankedTraders(wild)[0].name.substr(0, 3), "Ann");
  // A head of 0 means an empty list, even though the trader records themselves are filled.
  const SiteMarket nobody{market.now, market.today, market.header, market.index, market.companies, outside, 0, {}};
  EXPECT_TRUE(rankedTraders(nobody).empty());
  // Even with nobody ranked there is one page, so links to ranking.html still lead somewhere.
  EXPECT_EQ(rankingPageCount(0), 1);
  EXPECT_NE(rankingPage(nobody, {}, 1).find("<p>No trader is ranked yet.</p>"), std::string::npos);
}

TEST_F(SitePages, TheFrontPageHasTheIndexThePrimeRateAndTheDaysNews) {
  f.market.index.price = 1234.5f;
  f.market.index.high60 = 1300;
  f.market.index.low60 = 1100.25f;
  f.market.index.primeRateStep = 9;
  f.market.index.totalMarketValue = 98765.5f;
  f.market.index.history.fill(1200);
  f.market.index.history[59] = 1234.5f;
  // Each line starts with its month and day. The page keeps the lines of the run's date, cuts that
  // prefix off and escapes the rest; the blank line of 72 characters must not become an empty list
  // item.
  news = {"03-15 ABC reports higher <quarterly> earnings & more.", "03-15 The Fed reports lower unemployment.",
          "03-14 XYZ workers walk out on wildcat strike.", std::string(72, ' ')};
  std::string page = indexPage(site());
  for (const char* figure : {"<dt>Market Value Index</dt><dd>1234.50</dd>", "<dt>60-day high</dt><dd>1300.00</dd>",
                             "<dt>60-day low</dt><dd>1100.25</dd>", "<dt>Prime rate</dt><dd>11.50 %</dd>",
                             "<dt>Total market value</dt><dd>$ 98765.50</dd>"}) {
    EXPECT_NE(page.find(figure), std::string::npos) << figure;
  }
  EXPECT_NE(page.find("<ul class=\"news\">\n<li>ABC reports higher &lt;quarterly&gt; earnings &amp; more.</li>\n"
                      "<li>The Fed reports lower unemployment.</li>\n</ul>"),
            std::string::npos)
      << page;
  EXPECT_EQ(page.find("wildcat"), std::string::npos);  // yesterday's
  EXPECT_NE(page.find("Financial news of 03-15-2026"), std::string::npos);
  EXPECT_EQ(polylinePoints(page).size(), 60u);
  // Drops the blank line, and the next statement drops both of today's, which leaves only
  // yesterday's item.
  news.resize(3);
  news.erase(news.begin(), news.begin() + 2);
  page = indexPage(site());
  EXPECT_NE(page.find("<p>No news today.</p>"), std::string::npos);
}

TEST_F(SitePages, EveryPageHasItsLanguageViewportAndStylesheet) {
  const int c = f.addCompany(flatCompany("ABC", 3));
  f.addTrader(activeTrader("Ann", 10000, 70, 74));
  const SiteMarket market = site();
  // One page of each kind, all from the same view of the market.
  for (const std::string& page : {indexPage(market), quotesPage(market, companyPageNames(f.market.companies)),
                                  rankingPage(market, rankedTraders(market), 1), companyPage(market, c)}) {
    // rfind with position 0 tests only the very start of the page, so nothing may come before the
    // doctype.
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n", 0), 0u);
    EXPECT_NE(page.find("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"), std::string::npos);
    EXPECT_EQ(occurrences(page, "<link rel=\"stylesheet\" href=\"style.css\">"), 1);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    // This looks for the bare letters, so even an attribute such as an xmlns address on the chart
    // would fail; SVG placed inside HTML needs none.
    EXPECT_EQ(page.find("http"), std::string::npos);  // nothing fetched from elsewhere
  }
}

TEST(SiteFigures, PricesAndChangesReadAsTheDoorPrintsThem) {
  // The pages make the usual figures themselves; every one must be the door's own text.
  std::vector<float> values;
  // Every eighth from -10000 to 10000, 160001 values in all. Eighths are exact in a float, so ties
  // such as .125 and .375 reach the rounding unchanged.
  for (int eighths = -80000; eighths <= 80000; ++eighths) values.push_back(static_cast<float>(eighths) / 8.0f);
  for (float v : {0.001f, -0.001f, 9999.999f, -9999.999f, 10000.0f, 10000.125f, 123456.5f, 1234567.25f, 0.1f,
                  2.675f, 1e-7f, 3.4e38f, -0.0f}) {
    values.push_back(v);
  }
  // A fixed seed and unsigned arithmetic, which wraps by definition, give the same values on each
  // run, so a failure can be repeated.
  unsigned bits = 12345;
  for (int k = 0; k < 20000; ++k) {
    bits = bits * 1664525u + 1013904223u;
    values.push_back(static_cast<float>(bits % 2000000) / 100.0f - 10000.0f);  // cents, mostly not thousandths
  }
  for (int k = 0; k < 100000; ++k) {  // any float from 1e-3 to 1e8, either sign: money and rates
    bits = bits * 1664525u + 1013904223u;
    // Builds a float from its parts: 8388608 is 2 to the 23rd, so the first factor lies from 1 up
    // to just under 2 in steps of a float's own precision. The exponent runs from -10 to 26, since
    // x % 37 is 0 to 36. The top bit of the same number picks the sign below.
    const float magnitude = std::ldexp(1.0f + static_cast<float>(bits % 8388608u) / 8388608.0f,
                                       static_cast<int>(bits >> 23) % 37 - 10);
    values.push_back(bits >> 31 ? -magnitude : magnitude);
  }
  // Values around limits: whole numbers of seven and eight digits, 16777215, which is 2 to the
  // 24th less 1, and a pair just either side of the tie at 1234.565.
  for (float v : {9999999.0f, 9999999.5f, -9999999.5f, 1.0f, 1e7f, 16777215.0f, 1234.5649f, 1234.5651f}) {
    values.push_back(v);
  }
  for (float v : values) {
    // ASSERT rather than EXPECT, so that one wrong rule stops at its first value and does not
    // report many thousands.
    ASSERT_EQ(priceText(v), formatFixed2(v, 0)) << v;
    // Zero is left out because a change of zero reads NC, checked at the end. Negative zero
    // compares equal to 0 and is skipped here as well.
    if (v != 0) {
      ASSERT_EQ(changeText(v), formatFixed3(v, 100)) << v;
    }
  }
  EXPECT_EQ(changeText(0), "NC");
}

}  // namespace site_pages_test
