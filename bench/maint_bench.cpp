// Times one full maintenance run on a market at the files' limits (500
// companies, 32,000 traders, share positions and option holdings) against the
// floor of reading every data file once and writing every record back; and
// the web pages of that market against the text bulletins of the same run,
// in time and in bytes written, alone and as part of a whole run.
//
//   qx_maint_bench [rounds]
//   qx_maint_bench --market FOLDER   only writes that market into FOLDER, for
//                                    timing or tracing QXMAINT there from outside

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "game/rules/ranking.h"
#include "maint/bulletins.h"
#include "maint/maint_program.h"
#include "market/market_files.h"
#include "market/news_ring.h"
#include "market/record_block.h"
#include "tests/support/maint_fixture.h"
#include "web/site_writer.h"

namespace {

constexpr int kCompanies = 500;
constexpr int kTraders = 32000;
constexpr int kHoldings = 32000;

// 20 March 2026 is day 79 of a market started in 26.
ClockReading runDate() { return clockAt(2026, 3, 20, 23, 30); }

void buildMarket() {
  std::mt19937 gen(20260320);
  MaintMarket m;
  m.header.editorPassword = "HOLDFAST";
  m.header.startYear = 26;
  m.header.startDay = 1;
  m.header.lastMarketDay = 78;
  m.header.currentSlot = 18;
  m.header.companyCount = kCompanies;
  m.header.sysopLogSwitch = 1;
  m.index.nameField = "Market Value Index";
  m.index.primeRateStep = 8;
  m.index.daysSinceNews = 15;
  std::uniform_int_distribution<int> eighths(8 * 5, 8 * 90);
  for (int k = 0; k < kCompanies; ++k) {
    char symbol[4];
    std::snprintf(symbol, sizeof symbol, "%c%c%c", 'A' + k / 26 % 26, 'A' + k % 26, 'A' + k / 676);
    CompanyRecord c = flatCompany(symbol, static_cast<float>(eighths(gen)) / 8.0f);
    for (float& slot : c.history) slot = static_cast<float>(eighths(gen)) / 8.0f;
    c.trend = static_cast<std::int16_t>(k % 7 - 3);
    c.daysSinceNews = static_cast<std::int16_t>(k % 30);
    m.companies.push_back(c);
  }
  std::uniform_int_distribution<int> company(3, kCompanies + 2);
  std::uniform_int_distribution<int> percent(1, 100);
  for (int k = 0; k < kTraders; ++k) {
    const int roll = percent(gen);
    // One in a hundred away too long, two in a hundred deep in margin debt.
    TraderRecord t = activeTrader("Trader " + std::to_string(k), roll <= 3 ? -4000.0f : 2500.0f, 1 + k % 60,
                                  roll == 1 ? 10 : 70 + k % 9);
    t.marginCalls = static_cast<std::int16_t>(roll <= 3 ? (k % 2 ? 6 : 2) : 0);
    t.returnRate = static_cast<float>(k % 97) - 40.0f;
    m.traders.push_back(t);
  }
  for (int k = 0; k < kHoldings; ++k) {
    SharePosition p;
    p.trader = static_cast<std::int16_t>(2 + (k * 7919) % kTraders);
    p.company = static_cast<std::int16_t>(company(gen));
    p.shares = static_cast<std::int16_t>(percent(gen) <= 10 ? -100 : 100 * (1 + k % 5));
    p.averagePrice = 20;
    m.positions.push_back(p);
    m.companies[static_cast<std::size_t>(p.company - 3)].sharesOutstanding += p.shares;
    OptionPosition o;
    o.trader = static_cast<std::int16_t>(2 + (static_cast<long long>(k) * 104729) % kTraders);
    o.company = static_cast<std::int16_t>(company(gen));
    o.quantity = static_cast<std::int16_t>(10 * (1 + k % 3));
    o.expiryMonth = static_cast<std::int16_t>(3 + k % 4);
    o.strike = static_cast<std::int16_t>(10 * (1 + k % 9));
    o.kind = k % 2 ? "CA" : "PU";
    o.premiumPaid = 1.5f;
    m.options.push_back(o);
  }
  writeMarketFiles(m);
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Every data file read once, every record written back one at a time.
double floorRun() {
  const auto start = std::chrono::steady_clock::now();
  MarketFiles files = openMarketFiles();
  for (const RecordFile* f : {&files.stocks, &files.traders, &files.owners, &files.options}) {
    const std::vector<Bytes> records = readRecordRange(*f, 1, recordCount(*f));
    for (std::size_t k = 0; k < records.size(); ++k) writeRecordBytes(*f, static_cast<int>(k) + 1, records[k]);
  }
  closeMarketFiles(files);
  return secondsSince(start);
}

// Every data file read once and written back whole in one write, then synced.
double bulkFloorRun() {
  const auto start = std::chrono::steady_clock::now();
  for (const char* name : {kStocksFileName, kTradersFileName, kOwnersFileName, kOptionsFileName}) {
    const std::string bytes = fileBytes(name);
    const int fd = open(name, O_WRONLY);
    if (fd < 0 || pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) std::abort();
    if (fdatasync(fd) != 0) std::abort();
    close(fd);
  }
  return secondsSince(start);
}

double maintenanceRun(int& status) {
  MaintConsole quiet;
  quiet.print = [](int, const std::string&) {};
  quiet.endLine = [] {};
  quiet.clearScreen = [] {};
  std::minstd_rand gen(7);
  const RandomDraw draw = [&gen](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)) + 1; };
  const auto start = std::chrono::steady_clock::now();
  status = runMaintenance({}, quiet, runDate(), draw);
  return secondsSince(start);
}

struct Written {
  double seconds = 0;
  std::size_t bytes = 0;
  int files = 4;
};

std::size_t sizeOf(const std::string& name) { return std::filesystem::file_size(name); }

// The four bulletin files of the committed market, as the run writes them.
Written bulletinsAlone(MaintRun& run, int head) {
  const auto start = std::chrono::steady_clock::now();
  writeRankingBulletins(run, head, "QXJORVO");
  writeExchangeReport(run);
  Written w{secondsSince(start), 0};
  for (const char* name : {"QXJORVO", "QXJORVOG", "QXRPT", "QXRPTG"}) w.bytes += sizeOf(name);
  return w;
}

Written siteAlone(const MaintRun& run, int head) {
  const MaintMarket& mk = run.market;
  const auto start = std::chrono::steady_clock::now();
  const SiteWritten site = writeMarketSite(
      "web", SiteMarket{run.now, run.today, mk.header, mk.index, mk.companies, mk.traders, head, readNewsLines()});
  return Written{secondsSince(start), site.bytes, site.files};
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "--market") {
    std::filesystem::create_directories(argv[2]);
    std::filesystem::current_path(argv[2]);
    buildMarket();
    return 0;
  }
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("qx-maint-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  std::vector<double> floors, bulkFloors, runs, webRuns, bulletinTimes, siteTimes;
  std::size_t bulletinBytes = 0, siteBytes = 0;
  int siteFiles = 0;
  for (int k = 0; k < rounds; ++k) {
    buildMarket();
    bulkFloors.push_back(bulkFloorRun());
    floors.push_back(floorRun());
    int status = 0;
    unsetenv("QXMAINT_WEB_FOLDER");
    runs.push_back(maintenanceRun(status));
    if (status != 0) {
      std::fprintf(stderr, "maintenance failed with status %d\n", status);
      return 1;
    }
    {
      // The bulletins and the pages again, alone, from the market the run committed.
      MarketFiles files = openMarketFiles();
      MaintMarket market = loadMaintMarket(files);
      std::vector<TraderRecord> relinked = market.traders;
      const int head = linkRanking(relinked);
      MaintRun run{market, runDate(), 79, [](int n) { return n; }, {}, {}, {}, {}};
      const Written bulletins = bulletinsAlone(run, head);
      const Written site = siteAlone(run, head);
      closeMarketFiles(files);
      bulletinTimes.push_back(bulletins.seconds);
      siteTimes.push_back(site.seconds);
      bulletinBytes = bulletins.bytes;
      siteBytes = site.bytes;
      siteFiles = site.files;
    }
    buildMarket();
    setenv("QXMAINT_WEB_FOLDER", "web", 1);
    webRuns.push_back(maintenanceRun(status));
    unsetenv("QXMAINT_WEB_FOLDER");
    if (status != 0) {
      std::fprintf(stderr, "maintenance with web pages failed with status %d\n", status);
      return 1;
    }
  }
  std::filesystem::current_path(folder.parent_path());
  std::filesystem::remove_all(folder);
  const double run = median(runs);
  const double floor = median(floors);
  const double bulk = median(bulkFloors);
  std::printf("market: %d companies, %d traders, %d positions, %d options; median of %d rounds\n", kCompanies,
              kTraders, kHoldings, kHoldings, rounds);
  std::printf("floor, read whole + write each record:  %8.1f ms\n", floor * 1000);
  std::printf("floor, read whole + write whole + sync: %8.1f ms\n", bulk * 1000);
  std::printf("full maintenance run:                   %8.1f ms  (%.1f x record floor, %.1f x bulk floor)\n",
              run * 1000, run / floor, run / bulk);
  std::printf("text bulletins alone (4 files):         %8.1f ms  %9zu bytes\n", median(bulletinTimes) * 1000,
              bulletinBytes);
  std::printf("web pages alone (%d files):            %8.1f ms  %9zu bytes  (%.2f x time, %.2f x bytes)\n",
              siteFiles, median(siteTimes) * 1000, siteBytes, median(siteTimes) / median(bulletinTimes),
              static_cast<double>(siteBytes) / static_cast<double>(bulletinBytes));
  std::printf("full maintenance run with web pages:    %8.1f ms  (+%.1f ms)\n", median(webRuns) * 1000,
              (median(webRuns) - run) * 1000);
  return 0;
}
