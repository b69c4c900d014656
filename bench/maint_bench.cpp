// Times one day of maintenance on a market at the files' limits (500
// companies, 32,000 traders, share positions and option holdings): QXMAINT as
// cron runs it, a whole process from its start to its exit with its output to a
// log file, against the floor of the files the run reads and writes (every data
// file and the four bulletins) read whole and written back whole with as many
// syncs as the run makes, measured in the same round. Besides: the floor of the
// data files alone, the process's CPU time, the run inside this process, and
// the web pages of that market against the text bulletins of the same run, in
// time and in bytes written, alone and as part of a whole run.
//
//   qx_maint_bench [rounds] [QXMAINT ...]
//                            several programs (an older build beside this
//                            one) take turns, each on a market of its own made
//                            anew for every run
//   qx_maint_bench --market FOLDER   only writes that market into FOLDER, for
//                                    timing or tracing QXMAINT there from outside

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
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
#include "market/market.h"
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
const char* const kRunDateText = "2026-03-20 23:30:00";
constexpr const char* kFakeTimeLibrary = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";
// The syncs of one day's run on this market (strace -c of QXMAINT): the
// journal's body, seal and rest, each data file's writes, the bulletins
// replaced whole and their folder.
constexpr int kRunSyncs = 18;

void buildMarket() {
  std::mt19937 gen(20260320);
  Market m;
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

// The files of the market in the current folder: its data files, and with
// `bulletins` the four bulletin files a run leaves.
std::vector<std::string> marketFileNames(bool bulletins) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    if (entry.path().extension() == ".dat") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  if (bulletins) names.insert(names.end(), {"QXJORVO", "QXJORVOG", "QXRPT", "QXRPTG"});
  return names;
}

void syncOrStop(int fd) {
  if (fdatasync(fd) != 0) std::abort();
}

// The floor of one day's run: each file read whole and written back whole,
// each write synced; then the rest of the run's syncs, each after writing a
// file's first 512 bytes again (the least a sync can make durable), the files
// taken in turn.
double wholeFilesFloorRun(const std::vector<std::string>& names) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<int> fds;
  std::vector<std::string> contents;
  for (const std::string& name : names) {
    const int fd = open(name.c_str(), O_RDWR);
    if (fd < 0) std::abort();
    const off_t size = lseek(fd, 0, SEEK_END);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (pread(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) std::abort();
    fds.push_back(fd);
    contents.push_back(std::move(bytes));
  }
  for (std::size_t k = 0; k < fds.size(); ++k) {
    if (pwrite(fds[k], contents[k].data(), contents[k].size(), 0) != static_cast<ssize_t>(contents[k].size())) {
      std::abort();
    }
    syncOrStop(fds[k]);
  }
  for (std::size_t k = fds.size(); k < static_cast<std::size_t>(kRunSyncs); ++k) {
    const std::size_t f = k % fds.size();
    const std::size_t length = std::min<std::size_t>(512, contents[f].size());
    if (pwrite(fds[f], contents[f].data(), length, 0) != static_cast<ssize_t>(length)) std::abort();
    syncOrStop(fds[f]);
  }
  for (int fd : fds) close(fd);
  return secondsSince(start);
}

// The program beside this bench in the build folder.
std::string siblingProgram(const std::string& name) {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

struct ProcessTimes {
  double seconds = 0;     // from the start of the process to its exit
  double cpuSeconds = 0;  // its user and system time
};

// `program` with `args` as cron starts it: its output to a log file, the run's
// date from libfaketime.
ProcessTimes processRun(const std::string& program, const std::vector<std::string>& args, int& status) {
  std::vector<std::string> settings;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("QXMAINT_WEB_FOLDER=", 0) != 0) settings.push_back(entry);
  }
  settings.push_back(std::string("LD_PRELOAD=") + kFakeTimeLibrary);
  settings.push_back(std::string("FAKETIME=@") + kRunDateText);
  settings.push_back("FAKETIME_DONT_RESET=1");
  settings.push_back("DONT_FAKE_MONOTONIC=1");
  if (const char* web = std::getenv("QXMAINT_WEB_FOLDER")) settings.push_back(std::string("QXMAINT_WEB_FOLDER=") + web);
  std::vector<char*> envp, argv{const_cast<char*>(program.c_str())};
  for (std::string& s : settings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argCopies = args;
  for (std::string& a : argCopies) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "QXMAINT.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) std::abort();
  int wait = 0;
  struct rusage usage{};
  if (wait4(pid, &wait, 0, &usage) != pid) std::abort();
  ProcessTimes times{secondsSince(start), 0};
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
  times.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  posix_spawn_file_actions_destroy(&actions);
  status = WIFEXITED(wait) ? WEXITSTATUS(wait) : 128;
  return times;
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
  const Market& mk = run.market;
  const auto start = std::chrono::steady_clock::now();
  const SiteWritten site = writeMarketSite(
      "web", SiteMarket{run.now, run.today, mk.header, mk.index, mk.companies, mk.traders, head, readNewsLines()});
  return Written{secondsSince(start), site.bytes, site.files};
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// One program's figures, a value per round.
struct ProgramTimes {
  std::string program;
  std::vector<double> runs, cpu, webRuns;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "--market") {
    std::filesystem::create_directories(argv[2]);
    std::filesystem::current_path(argv[2]);
    buildMarket();
    return 0;
  }
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  std::vector<ProgramTimes> programs;
  for (int k = 2; k < argc; ++k) programs.push_back({std::filesystem::absolute(argv[k]).string(), {}, {}, {}});
  if (programs.empty()) programs.push_back({siblingProgram("QXMAINT"), {}, {}, {}});
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("qx-maint-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  std::vector<double> floors, dataFloors, starts, runs, bulletinTimes, siteTimes;
  std::size_t bulletinBytes = 0, siteBytes = 0;
  int siteFiles = 0;
  auto stopIf = [](int status, const std::string& what) {
    if (status == 0) return;
    std::fprintf(stderr, "%s failed with status %d\n", what.c_str(), status);
    std::exit(1);
  };
  unsetenv("QXMAINT_WEB_FOLDER");
  for (int k = 0; k < rounds; ++k) {
    int status = 0;
    buildMarket();
    dataFloors.push_back(wholeFilesFloorRun(marketFileNames(false)));
    starts.push_back(processRun(programs.front().program, {"--version"}, status).seconds);
    stopIf(status, "QXMAINT --version");
    for (ProgramTimes& p : programs) {
      buildMarket();
      const ProcessTimes run = processRun(p.program, {}, status);
      stopIf(status, p.program);
      p.runs.push_back(run.seconds);
      p.cpu.push_back(run.cpuSeconds);
      // The floor on the files this run leaves, bulletins and all.
      floors.push_back(wholeFilesFloorRun(marketFileNames(true)));
    }
    buildMarket();
    runs.push_back(maintenanceRun(status));
    stopIf(status, "maintenance in this process");
    {
      // The bulletins and the pages again, alone, from the market the run committed.
      Market market = openMarket();
      decodeAllRecords(market);
      std::vector<TraderRecord> relinked = market.traders;
      const int head = linkRanking(relinked);
      MaintRun run{market, runDate(), 79, [](int n) { return n; }, {}, {}, {}, {}};
      const Written bulletins = bulletinsAlone(run, head);
      const Written site = siteAlone(run, head);
      closeMarket(market);
      bulletinTimes.push_back(bulletins.seconds);
      siteTimes.push_back(site.seconds);
      bulletinBytes = bulletins.bytes;
      siteBytes = site.bytes;
      siteFiles = site.files;
    }
    for (ProgramTimes& p : programs) {
      buildMarket();
      setenv("QXMAINT_WEB_FOLDER", "web", 1);
      p.webRuns.push_back(processRun(p.program, {}, status).seconds);
      unsetenv("QXMAINT_WEB_FOLDER");
      stopIf(status, p.program + " with web pages");
    }
  }
  std::filesystem::current_path(folder.parent_path());
  std::filesystem::remove_all(folder);
  const double floor = median(floors);
  const double dataFloor = median(dataFloors);
  std::printf("market: %d companies, %d traders, %d positions, %d options; median of %d rounds\n", kCompanies,
              kTraders, kHoldings, kHoldings, rounds);
  std::printf("floor, every file of the run (data files, 4 bulletins) read + written whole, %d syncs: %6.1f ms\n",
              kRunSyncs, floor * 1000);
  std::printf("floor, the data files alone, the same %d syncs:  %8.1f ms\n", kRunSyncs, dataFloor * 1000);
  std::printf("a process started and ended (QXMAINT --version): %8.1f ms\n", median(starts) * 1000);
  for (const ProgramTimes& p : programs) {
    const double whole = median(p.runs);
    std::printf("%s\n", p.program.c_str());
    std::printf("  one day, start to exit:                        %8.1f ms  (%.1f x floor; %.1f x the data files' floor)\n",
                whole * 1000, whole / floor, whole / dataFloor);
    std::printf("  its CPU time (user + system):                  %8.1f ms\n", median(p.cpu) * 1000);
    std::printf("  with web pages, start to exit:                 %8.1f ms  (+%.1f ms)\n", median(p.webRuns) * 1000,
                (median(p.webRuns) - whole) * 1000);
  }
  std::printf("this build's run inside this process:            %8.1f ms  (%.1f x floor)\n", median(runs) * 1000,
              median(runs) / floor);
  std::printf("text bulletins alone (4 files):                  %8.1f ms  %9zu bytes\n", median(bulletinTimes) * 1000,
              bulletinBytes);
  std::printf("web pages alone (%d files):                     %8.1f ms  %9zu bytes  (%.2f x time, %.2f x bytes)\n",
              siteFiles, median(siteTimes) * 1000, siteBytes, median(siteTimes) / median(bulletinTimes),
              static_cast<double>(siteBytes) / static_cast<double>(bulletinBytes));
  return 0;
}
