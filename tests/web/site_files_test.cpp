// The site's files: written whole under temporary names and renamed into
// place together, stale pages removed, and a failure that leaves the old site
// and the market as they were; QXMAINT writes them after its bulletins.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "game/rules/ranking.h"
#include "market/market.h"
#include "platform/failure.h"
#include "tests/support/html_rows.h"
#include "tests/support/maint_fixture.h"
#include "tests/support/pty_harness.h"
#include "tests/support/scratch_dir.h"
#include "web/site_figures.h"
#include "web/site_writer.h"

namespace site_files_test {

namespace fs = std::filesystem;

// Checks how the site's files reach the disk, first by calling the writer directly and then by
// running QXMAINT in a pseudo-terminal. Both fixtures work inside a scratch folder, so relative
// names such as "site" stay there. The direct tests prepare a folder, write the site one or more
// times and compare snapshots made here, which map each regular file's name to its bytes and pass
// over directories. The program tests write the market's files first, let the program change them,
// and then compare the pages with what is read back from disk.
std::map<std::string, std::string> folderFiles(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(folder)) {
    if (e.is_regular_file()) files[e.path().filename().string()] = fileBytes(e.path().string());
  }
  return files;
}

// Two companies and one trader give a site of six files. The companies become records 3 and 4, so
// company(3) in the tests is ABC.
struct SiteFiles : ::testing::Test {
  ScratchFolder folder{"site-files"};
  CurrentDirectoryGuard here{folder.path};
  MaintFixture f;

  void SetUp() override {
    f.addCompany(flatCompany("ABC", 20));
    f.addCompany(flatCompany("XYZ", 5));
    f.addTrader(activeTrader("Ann", 10000, 70, 74));
  }
  // Links the ranking afresh on each call, so a test may change the market between two writes. The
  // news list is left empty.
  SiteWritten write(const std::string& site) {
    const int head = linkRanking(f.market.traders);
    return writeMarketSite(site, SiteMarket{f.run.now, f.run.today, f.market.header, f.market.index,
                                            f.market.companies, f.market.traders, head, {}});
  }
};

TEST_F(SiteFiles, EveryPageIsWrittenAndThePagesOfAnEarlierMarketGo) {
  fs::create_directory("site");
  // One page of a company no longer in the market, one ranking page beyond the last, and one page
  // that tonight's site will replace. The first two must vanish, the third must survive as a
  // spare.
  for (const char* old : {"site/company-OLD.html", "site/ranking-9.html", "site/company-ABC.html"}) {
    std::ofstream(old) << "yesterday";
  }
  // Not a name the writer makes, so the clean-up has to leave it alone.
  std::ofstream("site/about.html") << "the sysop's own page";
  const SiteWritten written = write("site");
  const auto files = folderFiles("site");
  std::size_t bytes = 0;
  for (const auto& [name, content] : files) {
    // Looks for ".html" anywhere in the name, so it also counts the sysop's page and the spare
    // ending in .html.qxnew; both are taken off again below.
    if (name.find(".html") != std::string::npos || name == "style.css") bytes += content.size();
  }
  bytes -= files.at("about.html").size() + files.at("company-ABC.html.qxnew").size();
  // Front page, quotes, one ranking page, two company pages and the stylesheet.
  EXPECT_EQ(written.files, 6);
  EXPECT_EQ(written.bytes, bytes);
  std::vector<std::string> names;
  for (const auto& file : files) names.push_back(file.first);
  // The page that was there before keeps yesterday's text as its spare, for the next night to write over.
  EXPECT_EQ(names, (std::vector<std::string>{"about.html", "company-ABC.html", "company-ABC.html.qxnew",
                                             "company-XYZ.html", "index.html", "quotes.html", "ranking.html",
                                             "style.css"}));
  EXPECT_EQ(files.at("about.html"), "the sysop's own page");
  EXPECT_EQ(files.at("company-ABC.html.qxnew"), "yesterday");
  EXPECT_NE(files.at("company-ABC.html").find("<h1>ABC ABC Industries</h1>"), std::string::npos);
}

TEST_F(SiteFiles, EachNightWritesOverTheSparesAndKeepsThePagesWhole) {
  write("site");
  const std::string first = fileBytes("site/quotes.html");
  // Makes tonight's quotes differ from the first night's, so the page and its spare can be told
  // apart.
  f.market.company(3).price = 21;
  write("site");
  EXPECT_EQ(fileBytes("site/quotes.html.qxnew"), first);  // last night's page, whole
  const std::string second = fileBytes("site/quotes.html");
  EXPECT_NE(second.find("<td>21.00</td>"), std::string::npos);
  // A shorter page written over a longer spare leaves none of the old text behind.
  f.market.companies.pop_back();
  // The header carries its own count of companies, which has to match the shortened list.
  f.market.header.companyCount = 1;
  // After the second night the spare holds the first night's page, with XYZ in it. This write goes
  // over that longer text, so a missing truncation would leave its tail behind.
  write("site");
  EXPECT_EQ(fileBytes("site/quotes.html").find("XYZ"), std::string::npos);
  // The last 8 bytes are the closing html tag (7) and the newline (1): the page ends where it
  // should.
  EXPECT_EQ(fileBytes("site/quotes.html").substr(fileBytes("site/quotes.html").size() - 8), "</html>\n");
  EXPECT_FALSE(fs::exists("site/company-XYZ.html"));         // the company went, so did its page
  EXPECT_FALSE(fs::exists("site/company-XYZ.html.qxnew"));   // and its spare
  // A spare that is a link elsewhere is replaced, never written through.
  ScratchFolder outside{"outside"};
  const std::string victim = outside.path + "/precious";
  std::ofstream(victim) << "not a page";
  fs::remove("site/index.html.qxnew");
  // From here two spares lead to the same outside file, one by a symbolic link and one by a hard
  // link. The hard link looks like any regular file, so a check for symbolic links alone would not
  // catch it.
  fs::create_symlink(victim, "site/index.html.qxnew");
  fs::create_hard_link(victim, "site/ranking.html.qxnew.link");
  fs::remove("site/ranking.html.qxnew");
  fs::rename("site/ranking.html.qxnew.link", "site/ranking.html.qxnew");  // a second name of the outside file
  write("site");
  EXPECT_EQ(fileBytes(victim), "not a page");
  EXPECT_NE(fileBytes("site/index.html").find("<h1>"), std::string::npos);
  EXPECT_NE(fileBytes("site/ranking.html").find("<h1>"), std::string::npos);
}

TEST_F(SiteFiles, AMissingFolderIsMadeButNotItsParent) {
  write("site");
  EXPECT_TRUE(fs::is_regular_file("site/index.html"));
  try {
    // The missing folder is two levels deep, and only the last level may be created by the writer.
    write("no/such/site");
    // FAIL records the failure and returns; it throws nothing, so the handler below sees only the
    // writer's own Failure.
    FAIL() << "written into a folder whose parent is missing";
  } catch (const Failure& e) {
    EXPECT_EQ(std::string(e.what()), "no/such/site: No such file or directory");
  }
}

TEST_F(SiteFiles, APageThatCannotBeWrittenLeavesTheOldSiteWhole) {
  write("site");
  const auto before = folderFiles("site");
  f.market.company(3).price = 99;  // tonight's pages would differ
  // The front page, written last, cannot take its temporary name.
  fs::create_directories("site/index.html.qxnew/in-the-way");
  try {
    write("site");
    FAIL() << "no failure reported";
  } catch (const Failure& e) {
    EXPECT_NE(std::string(e.what()).find("site/index.html"), std::string::npos) << e.what();
  }
  // The first write into a fresh folder left no spares, so equal snapshots also show that no
  // temporary file remains. The blocking directory does not appear, as only regular files are
  // listed.
  EXPECT_EQ(folderFiles("site"), before);  // every page as it was, and no temporary file left
  fs::remove_all("site/index.html.qxnew");
  // Once the obstacle is gone the same call succeeds, so the failed attempt left nothing that
  // hinders the next night.
  write("site");
  EXPECT_NE(fileBytes("site/quotes.html").find("<td>99.00</td>"), std::string::npos);
}

TEST_F(SiteFiles, APageLinkedElsewhereIsReplacedNotWrittenThrough) {
  ScratchFolder outside{"outside"};
  const std::string victim = outside.path + "/precious";
  std::ofstream(victim) << "not a page";
  fs::create_directory("site");
  fs::create_symlink(victim, "site/quotes.html");
  write("site");
  EXPECT_EQ(fileBytes(victim), "not a page");
  // symlink_status looks at the name itself without following it; a regular file here means the
  // link was replaced.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("site/quotes.html")));
}

TEST_F(SiteFiles, TheMarketFolderItselfIsRefused) {
  // Three spellings of one folder: relative, absolute, and absolute with a trailing slash.
  // Comparing the text of the paths would not be enough.
  for (const std::string& site : {std::string("."), folder.path, folder.path + "/"}) {
    EXPECT_THROW(write(site), Failure) << site;
  }
  EXPECT_FALSE(fs::exists("index.html"));
  EXPECT_FALSE(fs::exists("style.css"));
}

// Runs the real program on market files in the scratch folder. The market in memory is only the
// starting state: the program is another process, so its results have to be read back from disk.
struct MaintSite : ::testing::Test {
  ScratchFolder folder{"maint-site"};
  CurrentDirectoryGuard here{folder.path};
  MaintFixture f;

  // A market maintained up to yesterday, 14 March 2026: tonight moves its prices.
  void SetUp() override {
    f.market.header.startDay = 60;
    // Day 73 of 2026 is 31 + 28 + 14, the 14th of March. The fake clock below says the 15th, so
    // the run has exactly day 74 to process.
    f.market.header.lastMarketDay = 73;
    f.addCompany(flatCompany("ABC", 20));
    f.addCompany(flatCompany("XYZ", 5));
    f.addTrader(activeTrader("Alice Able", 5000, 70, 73));
    writeMarketFiles(f.market);
  }
  PtyRun run(const std::string& site) {
    PtyRunOptions o;
    o.program = builtProgram("QXMAINT");
    o.workDir = folder.path;
    o.fakeTime = "2026-03-15 23:30:00";
    // The web folder reaches the program through its environment; the relative name is resolved in
    // workDir.
    o.env = {{"QXMAINT_WEB_FOLDER", site}};
    return startPtyRun(o);
  }
};

TEST_F(MaintSite, ThePagesShowTheMarketAsTheRunCommittedIt) {
  PtyRun r = run("site");
  ASSERT_EQ(waitForExit(r, 20000), 0) << consoleOutput(r);
  // The terminal turns each newline into a carriage return and newline, hence \r\n in the expected
  // text.
  EXPECT_NE(consoleOutput(r).find("Generating Exchange Report.....\r\nGenerating Web Pages... 6 files\r\n"),
            std::string::npos)
      << consoleOutput(r);
  // Expected figures come from the committed files, not from f.market, which still has the prices
  // from before the run.
  Market files = openMarket();
  const MarketHeader header = readMarketHeader(files);
  ASSERT_EQ(header.lastMarketDay, 74);  // tonight's day was committed
  const auto rows = tableRows(fileBytes("site/quotes.html"), "quotes");
  ASSERT_EQ(rows.size(), 2u);
  // Company records start at 3, so record c is row c - 3 of the table.
  for (int c = 3; c <= 4; ++c) {
    const CompanyRecord co = readCompany(files, c);
    const float change = co.price - yesterdayValue(co.history, static_cast<int>(header.currentSlot));
    EXPECT_EQ(rows[static_cast<std::size_t>(c - 3)],
              (std::vector<std::string>{co.symbol(), co.displayName().substr(0, 14), priceText(co.high60),
                                        priceText(co.low60), priceText(co.price), changeText(change), "0"}));
    std::string why;
    EXPECT_TRUE(pointsDrawValues(polylinePoints(fileBytes("site/company-" + co.symbol() + ".html")),
                                 historyOldestFirst(co.history, static_cast<int>(header.currentSlot)), why))
        << why;
  }
  const TraderRecord alice = readTrader(files, 2);
  closeMarket(files);
  // The fourth column counts days: Alice was set up with day 70 and the run is on day 74, which
  // gives 4.
  EXPECT_EQ(tableRows(fileBytes("site/ranking.html"), "ranking"),
            (std::vector<std::vector<std::string>>{
                {"1", "Alice Able", priceText(alice.netWorth), "4", priceText(alice.returnRate)}}));
}

TEST_F(MaintSite, PagesThatCannotBeWrittenAreToldAndTheRunStillStands) {
  PtyRun r = run("missing/site");
  // Exit code 3 reports the unwritten pages, though the maintenance itself went through to its
  // last message.
  EXPECT_EQ(waitForExit(r, 20000), 3) << consoleOutput(r);
  const std::string out = consoleOutput(r);
  EXPECT_NE(out.find("Generating Web Pages...\r\n\x1b[1;31;40mThe web pages were not written: missing/site: "
                     "No such file or directory\r\n\x1b[0;37;40m\r\nMaintenance program complete!\r\n"),
            std::string::npos)
      << out;
  Market files = openMarket();
  EXPECT_EQ(readMarketHeader(files).lastMarketDay, 74);  // the night's changes stay committed
  closeMarket(files);
  // The report and the ranking bulletin are there as well, so the web failure did not cost the run
  // its other output.
  EXPECT_NE(fileBytes("QXRPT").find("ABC Industries"), std::string::npos);
  EXPECT_NE(fileBytes("QXJORVO").find("Alice Able"), std::string::npos);
}

TEST_F(MaintSite, AnEmptySettingWritesNoPages) {
  PtyRun r = run("");
  ASSERT_EQ(waitForExit(r, 20000), 0) << consoleOutput(r);
  EXPECT_EQ(consoleOutput(r).find("Web"), std::string::npos);
  EXPECT_NE(consoleOutput(r).find("Generating Exchange Report.....\r\n\r\nMaintenance program complete!"),
            std::string::npos);
  // An empty folder name must not be taken for the current directory, which is the market's own.
  EXPECT_FALSE(fs::exists("index.html"));
}

}  // namespace site_files_test
