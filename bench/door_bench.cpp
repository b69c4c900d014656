// Times the game door at the files' limits (500 companies, 32,000 traders,
// share positions and option holdings): the log-on from the program's start
// to the command prompt, the commands I, P, X, a whole purchase, S and R, each
// from its key to the prompt that follows it, against reading the four main
// files whole in this process; and the cost of one trade's commit (journal,
// data and syncs) against writing its records straight.
//
//   qx_door_bench [rounds] [QXJORVO ...]
//
// Several doors (an older build beside this one) take turns on the same market.
// A stand-in door takes its turn too: started the same way on the same line, it
// does nothing but read the four files whole at its start and at each command
// key and answer with a prompt. Its times are what any door meets before it does its
// own work: the start of a process, the pseudo-terminal, and the files read in
// a process that has just woken up (slower than the floor read in a loop here).
// Each door is also started with --version, which ends before any work: the
// cost of its start and exit alone, with the same preloaded clock.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_call_files.h"
#include "market/market.h"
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

bool endsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Waits until the door has shown a prompt (a question's "? " or a pause's
// "] To Continue...") and fallen silent; returns the milliseconds from `start`
// to the prompt's last byte, each byte stamped as it arrives.
double timeToPrompt(PtyRun& run, Clock::time_point start) {
  std::size_t seen = lineOutput(run).size();
  double last = 0;
  auto quietSince = Clock::now();
  for (;;) {
    pollfd fd{run.lineMaster, POLLIN, 0};
    if (poll(&fd, 1, 5) > 0) drainFor(run, 0);
    const std::string& out = lineOutput(run);
    if (out.size() != seen) {
      seen = out.size();
      last = msSince(start);
      quietSince = Clock::now();
    }
    const bool prompt = endsWith(out, "? ") || endsWith(out, "] To Continue...");
    if ((prompt && msSince(quietSince) > 40) || msSince(start) > 20000 || run.exited) return last;
  }
}

// Types `text` and Enter; the milliseconds from the key to the next prompt's last byte.
double timeAnswer(PtyRun& run, const std::string& text) {
  takeLineOutput(run);
  const auto start = Clock::now();
  typeOnLine(run, text + "\r");
  return timeToPrompt(run, start);
}

void backToCommandPrompt(PtyRun& run) {
  for (int k = 0; k < 4 && lineOutput(run).find("Your Command, Sir") == std::string::npos; ++k) timeAnswer(run, "");
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The floor: the four main files read whole into this process, as a program
// that held the market in memory would start (buffers not zeroed first).
double readWhole() {
  const auto start = Clock::now();
  for (const char* name : {kStocksFileName, kTradersFileName, kOwnersFileName, kOptionsFileName}) {
    const int fd = open(name, O_RDONLY);
    struct stat st{};
    if (fd < 0 || fstat(fd, &st) != 0) std::abort();
    const auto size = static_cast<std::size_t>(st.st_size);
    std::unique_ptr<char[]> b(new char[size]);
    if (read(fd, b.get(), size) != static_cast<ssize_t>(size)) std::abort();
    close(fd);
  }
  return msSince(start);
}

// The stand-in door (`qx_door_bench --stand-in`), on the line the harness names.
int runStandIn() {
  const char* path = std::getenv("QXJORVO_COM1");
  const int line = path != nullptr ? open(path, O_RDWR | O_NOCTTY) : -1;
  if (line < 0) return 1;
  auto say = [line](std::string_view text) { return write(line, text.data(), text.size()) == static_cast<ssize_t>(text.size()); };
  readWhole();
  if (!say("] To Continue...")) return 1;
  // The two answers of the log-on come back at once: the market was read at the start.
  char key[512];
  for (int keys = 1; read(line, key, sizeof key) > 0; ++keys) {
    if (keys > 2) readWhole();
    if (!say("Your Command, Sir? ")) return 1;
  }
  return 0;
}

// One purchase's records: the trader, the company, a position and the owners' count.
void buyRecords(Market& m) {
  TraderRecord t = readTrader(m, 2);
  t.cash -= 2060;
  writeTrader(m, 2, t);
  CompanyRecord c = readCompany(m, 3);
  c.sharesOutstanding += 100;
  writeCompany(m, 3, c);
  writePosition(m, 2, readPosition(m, 2));
  writeOwnerHighest(m, static_cast<std::int16_t>(ownerHighest(m)));
}

// The figures in the order they are printed; the indented ones are parts of the one above.
constexpr const char* kFigures[] = {"log-on to the prompt",    "  start to opening screen", "  screen to welcome",
                                    "  welcome to prompt",     "P", "I", "X", "  X: key to symbol prompt",
                                    "  X: symbol to report",   "one whole purchase",
                                    "  B: key to symbol prompt", "  B: symbol to quantity",
                                    "  B: quantity to prompt", "S (to the symbol prompt)", "R (to the first page)",
                                    "start and end alone (--version)"};

// Starts `program` on a caller's line at the market's date and times its log-on:
// the program's start to the opening screen's pause, then the two answers to
// the welcome's pause and to the command prompt.
PtyRun logOnTimed(const std::string& program, const std::vector<std::string>& args,
                  std::map<std::string, std::vector<double>>& times) {
  PtyRunOptions o;
  o.program = program;
  o.args = args;
  o.callerLine = true;
  o.fakeTime = "2027-03-16 10:00:00";
  const auto started = Clock::now();
  PtyRun run = startPtyRun(o);
  const double opening = timeToPrompt(run, started);  // the opening screen's pause
  const double welcome = timeAnswer(run, "");          // the market opened, the trader found: the welcome's pause
  const double status = timeAnswer(run, "");           // the financial status and the command prompt
  times["log-on to the prompt"].push_back(opening + welcome + status);
  times["  start to opening screen"].push_back(opening);
  times["  screen to welcome"].push_back(welcome);
  times["  welcome to prompt"].push_back(status);
  return run;
}

// What the program's start costs before it does any work: started with the
// same preloaded clock, it prints its version and ends; timed to its exit.
void timeStartAlone(const std::string& program, std::map<std::string, std::vector<double>>& times) {
  std::vector<std::string> settings;
  for (char** e = environ; *e != nullptr; ++e) settings.emplace_back(*e);
  for (const char* s : {"FAKETIME=@2027-03-16 10:00:00", "FAKETIME_DONT_RESET=1", "DONT_FAKE_MONOTONIC=1"}) {
    settings.emplace_back(s);
  }
  settings.push_back(std::string("LD_PRELOAD=") + kFakeTimeLibrary);
  std::vector<char*> envp;
  for (std::string& s : settings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string path = program;
  std::string version = "--version";
  char* argv[] = {path.data(), version.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto started = Clock::now();
  pid_t pid = -1;
  if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data()) != 0) std::abort();
  int status = 0;
  waitpid(pid, &status, 0);
  times["start and end alone (--version)"].push_back(msSince(started));
  posix_spawn_file_actions_destroy(&actions);
}

// One call of `door` at the files' limits; each figure is the door's own time
// (from a key, or the program's start, to the prompt's last byte), the
// caller's answers given the moment a prompt stands.
void timeOneCall(const std::string& door, std::map<std::string, std::vector<double>>& times) {
  PtyRun run = logOnTimed(door, {"QXJORVO.CFG"}, times);
  times["I"].push_back(timeAnswer(run, "i"));
  backToCommandPrompt(run);
  times["P"].push_back(timeAnswer(run, "p"));
  backToCommandPrompt(run);
  const double xKey = timeAnswer(run, "x");
  const double report = timeAnswer(run, "aaa");
  times["X"].push_back(xKey + report);
  times["  X: key to symbol prompt"].push_back(xKey);
  times["  X: symbol to report"].push_back(report);
  backToCommandPrompt(run);
  const double bKey = timeAnswer(run, "b");
  const double quote = timeAnswer(run, "aaa");
  const double commit = timeAnswer(run, "100");
  times["one whole purchase"].push_back(bKey + quote + commit);
  times["  B: key to symbol prompt"].push_back(bKey);
  times["  B: symbol to quantity"].push_back(quote);
  times["  B: quantity to prompt"].push_back(commit);
  backToCommandPrompt(run);
  times["S (to the symbol prompt)"].push_back(timeAnswer(run, "s"));
  backToCommandPrompt(run);
  times["R (to the first page)"].push_back(timeAnswer(run, "r"));
  hangUpLine(run);
  waitForExit(run);
}

// One call of the stand-in door: its log-on as the door's is timed, then a few keys.
void timeStandIn(const std::string& self, std::map<std::string, std::vector<double>>& times) {
  PtyRun run = logOnTimed(self, {"--stand-in"}, times);
  for (int k = 0; k < 3; ++k) times["one key to the prompt"].push_back(timeAnswer(run, "i"));
  hangUpLine(run);
  waitForExit(run);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "--stand-in") return runStandIn();
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::vector<std::string> doors;
  for (int k = 2; k < argc; ++k) doors.push_back(std::filesystem::absolute(argv[k]).string());
  if (doors.empty()) doors.push_back(builtProgram("QXJORVO"));
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qx-door-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  buildLimitsMarket(folder.string());
  std::filesystem::current_path(folder);
  writeBenchCallFiles("BENCH TRADER");
  std::vector<std::map<std::string, std::vector<double>>> times(doors.size());
  std::vector<double> floors;
  std::map<std::string, std::vector<double>> standIn;
  // The doors take turns, round by round, so that each meets the machine as the others do.
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t d = 0; d < doors.size(); ++d) {
      for (int k = 0; k < 5; ++k) floors.push_back(readWhole());
      timeOneCall(doors[d], times[d]);
      timeStartAlone(doors[d], times[d]);
    }
    timeStandIn(self, standIn);
  }
  const double floor = median(floors);
  std::printf("market: %d companies, %d traders, %d positions, %d options; medians of %d rounds\n", kCompanies,
              kTraders, kHoldings, kHoldings, rounds);
  std::printf("%-26s %8.2f ms  (the floor: open and read each whole, in this process)\n", "read the 4 files whole",
              floor);
  std::printf("stand-in door: the four files read whole at its start and at each command, nothing else\n");
  for (const char* what : {"log-on to the prompt", "  start to opening screen", "one key to the prompt"}) {
    const double ms = median(standIn[what]);
    std::printf("%-26s %8.2f ms  %5.1f x\n", what, ms, ms / floor);
  }
  for (std::size_t d = 0; d < doors.size(); ++d) {
    std::printf("door %zu: %s\n", d + 1, doors[d].c_str());
    for (const char* what : kFigures) {
      const double ms = median(times[d][what]);
      std::printf("%-26s %8.2f ms  %5.1f x\n", what, ms, ms / floor);
    }
  }

  // What every command does first: the market read afresh under the read lock.
  {
    Market m = openMarket();
    std::vector<double> afresh;
    for (int k = 0; k < 50; ++k) {
      const auto start = Clock::now();
      refreshMarket(m);
      afresh.push_back(msSince(start));
    }
    std::printf("%-26s %8.2f ms  %5.1f x  (in this process, nothing changed: the copies kept)\n",
                "market read afresh", median(afresh), median(afresh) / floor);
    // The same after another user's trade: the files it wrote are read again.
    Market other = openMarket();
    std::vector<double> afterTrade;
    for (int k = 0; k < 50; ++k) {
      changeMarket(other, buyRecords);
      const auto start = Clock::now();
      refreshMarket(m);
      afterTrade.push_back(msSince(start));
    }
    std::printf("%-26s %8.2f ms  %5.1f x  (in this process)\n", "  after another's trade", median(afterTrade),
                median(afterTrade) / floor);
  }
  // One trade's records written straight (as before transactions) and committed.
  std::vector<double> straight, committed;
  for (int k = 0; k < 50; ++k) {
    Market m = openMarket();
    for (RecordFile* f : marketFiles(m)) dropWholeCopy(*f);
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
