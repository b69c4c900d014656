// Times the game door at the files' limits (500 companies, 32,000 traders,
// share positions and option holdings): the log-on to the first prompt and
// the commands I, P, B, S, X and R, each to the prompt that follows it,
// against reading the four main files whole; and the cost of one trade's
// commit (journal, data and syncs) against writing its records straight.
//
//   qx_door_bench [path of QXJORVO] [rounds]

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_call_files.h"
#include "market/market_files.h"
#include "market/market_transaction.h"
#include "tests/support/market_builder.h"
#include "tests/support/pty_harness.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCompanies = 500;
constexpr int kTraders = 32000;
constexpr int kHoldings = 32000;
constexpr int kToday = 75;  // 16 March 2027 in a market started in 27

void buildLimitsMarket(const std::string& folder) {
  MarketDescription d;
  d.startYear = 27;
  d.startDay = 1;
  d.lastMarketDay = kToday;
  for (int k = 0; k < kCompanies; ++k) {
    const std::string symbol = {static_cast<char>('A' + k / 26 % 26), static_cast<char>('A' + k % 26),
                                static_cast<char>('A' + k / 676)};
    d.companies.push_back(builtCompany(symbol, "Company " + symbol, 10.0f + static_cast<float>(k % 80)));
  }
  d.traders.push_back(builtTrader("BENCH TRADER", 50000, kToday, 1));
  for (int k = 1; k < kTraders; ++k) d.traders.push_back(builtTrader("TRADER " + std::to_string(k), 5000, kToday - 1, 1));
  for (int k = 0; k < kHoldings; ++k) {
    const int trader = k < 5 ? 2 : 3 + k % (kTraders - 1);
    d.positions.push_back(builtPosition(trader, 3 + k % kCompanies, 100, 20.0f, 70));
    d.options.push_back(builtOption(trader, 3 + (k * 7) % kCompanies, 100, 4 + k % 3, 20, k % 2 ? "CA" : "PU", 1.5f));
  }
  buildMarket(folder, d);
}

double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// Types `text` and Enter, and waits until the door has shown a prompt and
// fallen silent; returns the milliseconds to the prompt's last byte.
double timeAnswer(PtyRun& run, const std::string& text) {
  takeLineOutput(run);
  const auto start = Clock::now();
  typeOnLine(run, text + "\r");
  std::size_t seen = 0;
  double last = 0;
  auto quietSince = Clock::now();
  for (;;) {
    drainFor(run, 2);
    const std::string& out = lineOutput(run);
    if (out.size() != seen) {
      seen = out.size();
      last = msSince(start);
      quietSince = Clock::now();
    }
    const bool prompt = out.size() >= 2 && out.compare(out.size() - 2, 2, "? ") == 0;
    if ((prompt && msSince(quietSince) > 40) || msSince(start) > 20000 || run.exited) return last;
  }
}

void backToCommandPrompt(PtyRun& run) {
  for (int k = 0; k < 4 && lineOutput(run).find("Your Command, Sir") == std::string::npos; ++k) timeAnswer(run, "");
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double readWhole() {
  const auto start = Clock::now();
  for (const char* name : {kStocksFileName, kTradersFileName, kOwnersFileName, kOptionsFileName}) {
    const int fd = open(name, O_RDONLY);
    std::vector<char> b(std::filesystem::file_size(name));
    if (fd < 0 || read(fd, b.data(), b.size()) != static_cast<ssize_t>(b.size())) std::abort();
    close(fd);
  }
  return msSince(start);
}

// One purchase's records: the trader, the company, a position and the owners' count.
void buyRecords(MarketFiles& m) {
  TraderRecord t = readTrader(m, 2);
  t.cash -= 2060;
  writeTrader(m, 2, t);
  CompanyRecord c = readCompany(m, 3);
  c.sharesOutstanding += 100;
  writeCompany(m, 3, c);
  writePosition(m, 2, readPosition(m, 2));
  writeCountHeader(m.owners, m.ownerHighest);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string door = argc > 1 ? argv[1] : builtProgram("QXJORVO");
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qx-door-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  buildLimitsMarket(folder.string());
  std::filesystem::current_path(folder);
  writeBenchCallFiles("BENCH TRADER");
  std::map<std::string, std::vector<double>> times;
  std::vector<double> floors;
  for (int round = 0; round < rounds; ++round) {
    floors.push_back(readWhole());
    PtyRunOptions o;
    o.program = door;
    o.args = {"QXJORVO.CFG"};
    o.callerLine = true;
    o.fakeTime = "2027-03-16 10:00:00";
    PtyRun run = startPtyRun(o);
    waitForLine(run, "] To Continue...");
    timeAnswer(run, "");
    times["log-on to the prompt"].push_back(timeAnswer(run, ""));
    times["I"].push_back(timeAnswer(run, "i"));
    backToCommandPrompt(run);
    times["P"].push_back(timeAnswer(run, "p"));
    backToCommandPrompt(run);
    timeAnswer(run, "b");
    times["B (symbol to quantity)"].push_back(timeAnswer(run, "aaa"));
    backToCommandPrompt(run);
    times["S"].push_back(timeAnswer(run, "s"));
    backToCommandPrompt(run);
    timeAnswer(run, "x");
    times["X (symbol to report)"].push_back(timeAnswer(run, "aaa"));
    backToCommandPrompt(run);
    times["R (to the first page)"].push_back(timeAnswer(run, "r"));
    hangUpLine(run);
    waitForExit(run);
  }
  const double floor = median(floors);
  std::printf("door: %s\nmarket: %d companies, %d traders, %d positions, %d options; median of %d rounds\n",
              door.c_str(), kCompanies, kTraders, kHoldings, kHoldings, rounds);
  std::printf("%-26s %8.2f ms\n", "read the 4 files whole", floor);
  for (const auto& [what, v] : times) std::printf("%-26s %8.2f ms  (%.0f x)\n", what.c_str(), median(v), median(v) / floor);

  // One trade's records written straight (as before transactions) and committed.
  std::vector<double> straight, committed;
  for (int k = 0; k < 50; ++k) {
    MarketFiles m = openMarketFiles();
    for (RecordFile* f : {&m.options, &m.stocks, &m.owners, &m.traders}) f->copy.reset();
    auto start = Clock::now();
    buyRecords(m);
    straight.push_back(msSince(start));
    start = Clock::now();
    changeMarket(m, buyRecords);
    committed.push_back(msSince(start));
  }
  std::printf("%-26s %8.2f ms\n", "trade written straight", median(straight));
  std::printf("%-26s %8.2f ms  (journal, records, syncs; reading the files whole included)\n", "trade committed",
              median(committed));
  std::filesystem::current_path(folder.parent_path());
  std::filesystem::remove_all(folder);
  return 0;
}
