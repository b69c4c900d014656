// Kills QXMAINT with SIGKILL at random instants of its run on a sizeable
// market, hundreds of times, and checks after each kill that the market opened
// again is as before the run or after the whole of it, and that the next run
// completes on it with share totals that match the positions.
//
//   qx_maint_crash_bench [path of QXMAINT] [trials]

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "market/market.h"
#include "tests/support/market_builder.h"
#include "tests/support/market_snapshot.h"

namespace {

using Clock = std::chrono::steady_clock;

int today(int startYear) {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return dayNumber(t.tm_mon + 1, t.tm_mday, t.tm_year + 1900, startYear);
}

// The market every trial starts from. The generator's seed is fixed, so repeated calls on one day
// describe the same market, and the last market day lies five days back to give the run days to
// catch up.
MarketDescription sizeableMarket(int startYear) {
  MarketDescription d;
  d.startYear = startYear;
  d.startDay = 1;
  d.lastMarketDay = today(startYear) - 5;
  d.startDay = 1;
  std::mt19937 gen(7);
  for (int k = 0; k < 200; ++k) {
    // Two letters counted in base 26 keep the symbols distinct: k = 27 gives BBQ.
    const std::string symbol = {static_cast<char>('A' + k / 26 % 26), static_cast<char>('A' + k % 26), 'Q'};
    d.companies.push_back(builtCompany(symbol, "Company " + symbol, 5.0f + static_cast<float>(k % 60)));
  }
  const int lastOn = today(startYear) - 1;
  for (int k = 0; k < 3000; ++k) {
    d.traders.push_back(builtTrader("TRADER " + std::to_string(k), k % 25 == 0 ? -4000.0f : 3000.0f,
                                    k % 50 == 0 ? lastOn - 40 : lastOn - k % 20, 1));
  }
  for (int k = 0; k < 6000; ++k) {
    const int company = 3 + static_cast<int>(gen() % 200);
    const int shares = (gen() % 10 == 0 ? -100 : 100) * static_cast<int>(1 + gen() % 4);
    // Trader numbers start at 2 and company numbers at 3, so company 8 is d.companies[5]. With
    // 6000 positions over 3000 traders, each trader gets two.
    d.positions.push_back(builtPosition(2 + k % 3000, company, shares, 15.0f, 1));
    // Short positions subtract here, which makes sharesMatch hold before the first run.
    d.companies[static_cast<std::size_t>(company - 3)].sharesOutstanding += static_cast<float>(shares);
  }
  for (int k = 0; k < 3000; ++k) {
    // 7 and 3000 share no factor, so each trader gets exactly one option: k = 500 gives 3500 %
    // 3000 + 2 = trader 502.
    d.options.push_back(builtOption(2 + (k * 7) % 3000, 3 + k % 200, 100, 1 + k % 12, 20, k % 2 ? "CA" : "PU", 1.5f));
  }
  return d;
}

// Runs the program in a child process and waits for it; a negative killAfterMs lets it finish. A
// death by signal is returned as 128 plus the signal, so SIGKILL gives 137.
int runMaint(const std::string& program, int killAfterMs) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit leaves the stdio buffers copied from the parent
    // unflushed, so no output appears twice.
    _exit(127);
  }
  if (killAfterMs >= 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
    // A child that has already ended stays a zombie until waitpid, so its number cannot have
    // passed to another process, and its own exit status is what comes back.
    kill(pid, SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Per company, the positions in use add up to its shares outstanding.
bool sharesMatch() {
  Market m = openMarket();
  std::map<int, double> sum;
  for (int p = 2; p <= ownerHighest(m); ++p) {
    const SharePosition h = readPosition(m, p);
    if (h.trader != 0) sum[h.company] += h.shares;
  }
  for (int c = 3; c <= companyCount(m) + 2; ++c) {
    // A company without positions gets a sum of 0 from the map, so its shares outstanding must be
    // 0 too.
    if (std::fabs(readCompany(m, c).sharesOutstanding - sum[c]) > 0.5) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = argc > 1 ? argv[1] : std::string(QX_BUILD_DIR) + "/QXMAINT";
  const int trials = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qx-maint-crash-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  // openMarket is given no path and the child inherits the working directory, so both work on the
  // market in this folder.
  std::filesystem::current_path(folder);
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  const int startYear = t.tm_year % 100;
  const MarketDescription market = sizeableMarket(startYear);

  buildMarket(folder.string(), market);
  // The reference for "as before": it relies on buildMarket writing the same bytes again in every
  // trial.
  const auto before = dataFileContents(folder.string());
  auto start = Clock::now();
  if (runMaint(program, -1) != 0) {
    std::fprintf(stderr, "an uninterrupted run failed\n");
    return 1;
  }
  const int runMs = static_cast<int>(std::chrono::duration<double, std::milli>(Clock::now() - start).count());

  std::mt19937 gen(20261222);
  // The range reaches 5 ms past the measured run, so some kills may come after the end; those
  // trials are not counted as killed.
  std::uniform_int_distribution<int> instant(0, runMs + 5);
  // Each trial adds to exactly one of asBefore, wholeRun and wrong; killed and rerunFailed are
  // counted besides.
  int killed = 0, asBefore = 0, wholeRun = 0, wrong = 0, rerunFailed = 0;
  for (int trial = 0; trial < trials; ++trial) {
    buildMarket(folder.string(), market);
    const int status = runMaint(program, instant(gen));
    if (status == 128 + SIGKILL) ++killed;
    float lastDay = 0;
    try {
      // The market is opened before its files are compared, so whatever opening does to them is
      // part of the comparison below.
      lastDay = openMarket().header.lastMarketDay;
    } catch (const Failure& f) {
      std::fprintf(stderr, "trial %d: %s\n", trial, f.what());
      ++wrong;
      continue;
    }
    if (dataFileContents(folder.string()) == before) {
      ++asBefore;
    } else if (lastDay == static_cast<float>(today(startYear)) && sharesMatch()) {
      ++wholeRun;
    } else {
      ++wrong;
      std::fprintf(stderr, "trial %d: neither before nor after the run\n", trial);
    }
    // The next run starts from what the kill left, without a rebuild, whichever of the states
    // above was found.
    if (runMaint(program, -1) != 0 || !sharesMatch()) ++rerunFailed;
  }
  std::filesystem::current_path(folder.parent_path());
  std::filesystem::remove_all(folder);
  std::printf("QXMAINT killed at random instants: %d trials on 200 companies, 3000 traders, 6000 positions,"
              " 3000 options, 5 days to catch up (an uninterrupted run: %d ms)\n",
              trials, runMs);
  std::printf("killed: %d   as before the run: %d   after the whole run: %d   wrong: %d   rerun failed: %d\n",
              killed, asBefore, wholeRun, wrong, rerunFailed);
  return wrong == 0 && rerunFailed == 0 ? 0 : 1;
}
