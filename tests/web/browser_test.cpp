// The web site in a real browser: Debian's headless chromium at a phone's
// width loads every page, follows every link, draws the charts and shows
// outside names as text.

#include <algorithm>
#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/rules/ranking.h"
#include "tests/support/html_rows.h"
#include "tests/support/maint_fixture.h"
#include "tests/support/scratch_dir.h"
#include "web/site_figures.h"
#include "web/site_writer.h"

#ifdef QX_HAVE_JSON
#include "tests/support/headless_browser.h"
#endif

namespace browser_test {

namespace fs = std::filesystem;

// Builds a whole market site in a scratch folder and walks it in headless chromium at a phone's
// size. The fixture fills the market, links the ranking and writes the pages; the test then starts
// at the front page, queues the target of each link it finds and measures every page it opens.
// When the queue is empty, the visited names are compared with the files on disk, and one chart,
// one heading, one quotes cell and a screenshot are checked against the fixture's own data.
// Without the JSON library or the browser the test skips itself.
constexpr int kPhoneWidth = 390;
constexpr int kPhoneHeight = 800;

// "Müller <&> Söhne AG" as stored, in code page 437, and as the page must show it.
const std::string kStoredName = "M\x81ller <&> S\x94hne AG";
// Code page 437 has ü at 81 and ö at 94; UTF-8 takes two bytes for each, so 19 letters become 21
// bytes. The ampersand and angle brackets stay bare because this is the text the browser reports
// after decoding, not the page's source.
const std::string kShownName = "M\xC3\xBCller <&> S\xC3\xB6hne AG";

// The guard takes the folder's path, so it must be declared after the folder. It is what makes the
// relative name "site" below land in the scratch folder.
struct BrowserSite : ::testing::Test {
  ScratchFolder folder{"browser-site"};
  CurrentDirectoryGuard here{folder.path};
  MaintFixture f;
  std::string site;

  // Five companies (one with the name above, one with a name of 28 letters
  // without a blank, one at the widest figures a market of dollar prices
  // shows) and 1001 traders: two ranking pages.
  void SetUp() override {
    // The first company added becomes record 3, which is how the test finds its history again.
    CompanyRecord special = flatCompany("MUL", 10);
    special.nameField = padText("MUL " + kStoredName, kNameFieldLength);
    // A saw-tooth that restarts every 7 days, from 10 up to 10 + 6 * 0.875 = 15.25. Day 59 gives
    // 59 % 7 = 3, so today's price is 12.625. The high and low are set by hand and must follow if
    // this formula changes.
    for (int k = 0; k < 60; ++k) special.history[static_cast<std::size_t>(k)] = 10.0f + static_cast<float>(k % 7) * 0.875f;
    special.price = special.history[59];
    special.high60 = 10.0f + 6 * 0.875f;
    special.low60 = 10;
    f.addCompany(special);
    CompanyRecord longName = flatCompany("LNG", 44.5f);
    longName.nameField = padText("LNG Transcontinentalconsolidated", kNameFieldLength);
    f.addCompany(longName);
    CompanyRecord dear = flatCompany("BIG", 9999.875f);
    dear.sharesOutstanding = 32000;
    // With today in slot 60, index 58 is yesterday: the change shown is 9999.875 - 9000 = 999.875,
    // a wide figure for the narrow table.
    dear.history[58] = 9000;
    f.addCompany(dear);
    f.addCompany(flatCompany("ABC", 20));
    f.addCompany(flatCompany("XYZ", 0.75f));
    for (int k = 0; k < 1001; ++k) {
      TraderRecord t = activeTrader(k == 7 ? "Wolfgang Amadeus Mozartiu" : "Trader " + std::to_string(k),
                                    1234567.25f, 60, 74);
      // Rates run from -80 to 49 * 3.5 - 80 = 91.5 and repeat every 50 traders, so the ranking has
      // many ties.
      t.returnRate = static_cast<float>(k % 50) * 3.5f - 80;
      f.addTrader(t);
    }
    // Climbs to 10000 + 59 * 99.875 = 15892.625, so the index chart needs labels of five digits
    // before the point.
    for (int k = 0; k < 60; ++k) f.market.index.history[static_cast<std::size_t>(k)] = 10000.0f + 99.875f * k;
    // The ranking is a linked list through the trader records, so it can only be linked once the
    // last trader is in.
    const int head = linkRanking(f.market.traders);
    writeMarketSite("site", SiteMarket{f.run.now, f.run.today, f.market.header, f.market.index, f.market.companies,
                                       f.market.traders, head,
                                       {"03-15 MUL reports higher quarterly earnings.", "03-14 Old news."}});
    // A file address needs the absolute path, not the relative one used for writing.
    site = folder.path + "/site";
  }
};

TEST_F(BrowserSite, EveryPageLoadsLinksDrawsAndFitsAPhone) {
#ifndef QX_HAVE_JSON
  GTEST_SKIP() << "built without the JSON library (Debian package nlohmann-json3-dev): the browser test is skipped";
#else
  if (chromiumProgram().empty()) {
    GTEST_SKIP() << "chromium is not installed (Debian package chromium): the browser test is skipped";
  }
  HeadlessBrowser browser = startHeadlessBrowser(kPhoneWidth, kPhoneHeight);
  // A failed ASSERT returns from the middle of the test; the destructor stops the browser on that
  // way out too.
  struct Stop {
    HeadlessBrowser& b;
    ~Stop() { stopHeadlessBrowser(b); }
  } stop{browser};
  const std::string base = "file://" + site + "/";
  std::deque<std::string> toVisit = {"index.html"};
  std::set<std::string> visited;
  while (!toVisit.empty()) {
    const std::string page = toVisit.front();
    toVisit.pop_front();
    // Pages link back to each other, so a name already seen is dropped here; without this the walk
    // would never end.
    if (!visited.insert(page).second) continue;
    std::vector<std::string> errors;
    const std::string failed = openPage(browser, base + page, errors);
    EXPECT_EQ(failed, "") << page << " did not load";
    for (const std::string& e : errors) ADD_FAILURE() << page << ": " << e;
    // One script gathers all measurements of the page. Boxes get one pixel of tolerance for
    // rounding, while chart labels are measured in the units of the chart's viewBox and only
    // against its left and right edges.
    const nlohmann::json seen = evaluate(browser, R"js(({
        links: Array.from(document.links, a => a.href),
        styled: getComputedStyle(document.body).maxWidth,
        lang: document.documentElement.lang,
        wider: document.documentElement.scrollWidth - document.documentElement.clientWidth,
        boxes: Array.from(document.querySelectorAll('.wide, table, svg, main'))
                 .filter(e => e.scrollWidth > e.clientWidth + 1 || e.getBoundingClientRect().right > innerWidth + 1)
                 .map(e => e.tagName + '.' + e.className),
        cutLabels: Array.from(document.querySelectorAll('svg.chart text')).filter(t => {
                     const box = t.getBBox(), view = t.ownerSVGElement.viewBox.baseVal;
                     return box.x < 0 || box.x + box.width > view.width;
                   }).map(t => t.textContent)
      }))js");
    // "none" is what CSS gives max-width by default, so any other value proves that style.css was
    // found and applied.
    EXPECT_NE(seen["styled"], "none") << page << ": the stylesheet was not applied";
    EXPECT_EQ(seen["lang"], "en") << page;
    EXPECT_LE(seen["wider"].get<int>(), 0) << page << " scrolls sideways at " << kPhoneWidth << " pixels";
    EXPECT_TRUE(seen["boxes"].empty()) << page << ": " << seen["boxes"].dump();
    EXPECT_TRUE(seen["cutLabels"].empty()) << page << ": chart labels cut off: " << seen["cutLabels"].dump();
    for (const std::string link : seen["links"]) {
      // Stops the test rather than going on, because the cut below is only meaningful for a link
      // that starts with the base.
      ASSERT_EQ(link.rfind(base, 0), 0u) << page << " links outside the site: " << link;
      // Keeps the name between the base and any '#'. With no '#', find gives npos, the count stays
      // huge and substr takes the rest of the link.
      toVisit.push_back(link.substr(base.size(), link.find('#') - base.size()));
    }
  }
  std::set<std::string> pages;
  for (const auto& e : fs::directory_iterator(site)) {
    if (e.path().extension() == ".html") pages.insert(e.path().filename().string());
  }
  EXPECT_EQ(visited, pages);  // every page is reached from the front page
  // Front page, quotes, two ranking pages and five company pages.
  EXPECT_EQ(pages.size(), 9u);

  // The chart's line as the browser has it, against the price history.
  std::vector<std::string> errors;
  ASSERT_EQ(openPage(browser, base + "company-MUL.html", errors), "");
  const nlohmann::json chart = evaluate(browser, R"js(({
      points: Array.from(document.querySelector('svg.chart polyline').points, p => [p.x, p.y]),
      width: document.querySelector('svg.chart').getBoundingClientRect().width,
      name: document.querySelector('svg.chart title').textContent,
      heading: document.querySelector('h1').textContent,
      headingElements: document.querySelector('h1').children.length
    }))js");
  std::vector<std::pair<double, double>> points;
  for (const auto& p : chart["points"]) points.emplace_back(p[0].get<double>(), p[1].get<double>());
  std::string why;
  EXPECT_TRUE(pointsDrawValues(points, historyOldestFirst(f.market.company(3).history, 60), why)) << why;
  // 80 % of 390 is 312 pixels.
  EXPECT_GT(chart["width"].get<double>(), kPhoneWidth * 0.8);  // the chart takes the phone's width ...
  EXPECT_LE(chart["width"].get<double>(), kPhoneWidth);        // ... and no more
  EXPECT_EQ(chart["heading"], "MUL " + kShownName);           // the name shows as text ...
  EXPECT_EQ(chart["headingElements"], 0);                      // ... and made no element
  EXPECT_NE(chart["name"].get<std::string>().find("Price of MUL"), std::string::npos);

  ASSERT_EQ(openPage(browser, base + "quotes.html", errors), "");
  EXPECT_EQ(evaluate(browser, "document.querySelector('table.quotes tbody tr td:nth-child(2)').textContent"),
            kShownName);
  // The screenshot of the widest page at the phone's width, beyond its first screen.
  const nlohmann::json metrics = browserCall(browser, "Page.getLayoutMetrics");
  EXPECT_LE(metrics["cssContentSize"]["width"].get<double>(), kPhoneWidth);
  // The picture arrives as base64 text inside the JSON reply and has to be decoded before its
  // header can be read for the size.
  const std::string png = base64Decoded(
      browserCall(browser, "Page.captureScreenshot", {{"format", "png"}, {"captureBeyondViewport", true}})["data"]);
  const auto [width, height] = pngSize(png);
  EXPECT_EQ(width, kPhoneWidth);
  EXPECT_GT(height, 0);
#endif
}

}  // namespace browser_test
