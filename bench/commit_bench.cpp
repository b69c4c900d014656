// One trade's commit, and 8 callers trading at once, against SQLite's rollback
// journal at synchronous=FULL doing the same trade on the same disk, in one run.
//
// The trade: the trader's cash, the company's shares outstanding, and a new
// share position (with the owner file's count), as a purchase writes them.
// Ours: changeMarket on a market of 500 companies and 32,000 traders in a
// scratch folder under the build folder (the disk the programs run on).
// SQLite: three tables of the same rows, one transaction of two UPDATEs and an
// INSERT, journal_mode=DELETE, synchronous=FULL, in the same folder. Each figure
// is the median of many trades; the 8 callers are 8 processes, each trading
// for a fixed count, timed from the first start to the last end.
//
// qx_commit_bench [trades per caller, default 40]

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "market/market_transaction.h"
#include "tests/support/market_builder.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kCompanies = 500;
constexpr int kTraders = 32000;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void buildOurs(const std::string& folder) {
  MarketDescription d;
  for (int c = 0; c < kCompanies; ++c) {
    const std::string symbol = {static_cast<char>('A' + c / 260), static_cast<char>('A' + c / 10 % 26), static_cast<char>('0' + c % 10)};
    d.companies.push_back(builtCompany(symbol, "Company " + symbol, 20.0f));
  }
  for (int t = 0; t < kTraders; ++t) d.traders.push_back(builtTrader("TRADER " + std::to_string(t), 1e6f));
  buildMarket(folder, d);
}

void ourTrade(Market& m, int trader, int company) {
  changeMarket(m, [&](Market& inside) {
    TraderRecord t = readTrader(inside, trader);
    t.cash -= 2060;
    writeTrader(inside, trader, t);
    CompanyRecord c = readCompany(inside, company);
    c.sharesOutstanding += 100;
    writeCompany(inside, company, c);
    const int p = takePositionRecord(inside);
    writePosition(inside, p, builtPosition(trader, company, 100, 20.0f));
  });
}

void check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
    std::exit(1);
  }
}

sqlite3* openSqlite(const std::string& path) {
  sqlite3* db = nullptr;
  check(sqlite3_open(path.c_str(), &db), db);
  sqlite3_busy_timeout(db, 60000);
  check(sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr), db);
  return db;
}

void buildSqlite(const std::string& path) {
  sqlite3* db = openSqlite(path);
  check(sqlite3_exec(db,
                     "CREATE TABLE company(id INTEGER PRIMARY KEY, name TEXT, shares REAL, price REAL, history BLOB);"
                     "CREATE TABLE trader(id INTEGER PRIMARY KEY, name TEXT, cash REAL, worth REAL, rate REAL);"
                     "CREATE TABLE position(id INTEGER PRIMARY KEY, trader INT, company INT, shares INT, price REAL);"
                     "BEGIN;",
                     nullptr, nullptr, nullptr),
        db);
  for (int c = 3; c < kCompanies + 3; ++c) {
    check(sqlite3_exec(db, ("INSERT INTO company VALUES(" + std::to_string(c) + ",'Company',0,20,zeroblob(240))").c_str(),
                       nullptr, nullptr, nullptr),
          db);
  }
  for (int t = 2; t < kTraders + 2; ++t) {
    check(sqlite3_exec(db, ("INSERT INTO trader VALUES(" + std::to_string(t) + ",'TRADER',1e6,1e6,0)").c_str(), nullptr,
                       nullptr, nullptr),
          db);
  }
  check(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), db);
  sqlite3_close(db);
}

void sqliteTrade(sqlite3* db, int trader, int company) {
  const std::string sql = "BEGIN IMMEDIATE; UPDATE trader SET cash=cash-2060 WHERE id=" + std::to_string(trader) +
                          "; UPDATE company SET shares=shares+100 WHERE id=" + std::to_string(company) +
                          "; INSERT INTO position(trader,company,shares,price) VALUES(" + std::to_string(trader) + "," +
                          std::to_string(company) + ",100,20); COMMIT;";
  // A writer that finds the lock taken in a way its busy wait cannot settle starts the trade again.
  for (;;) {
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_BUSY) {
      check(rc, db);
      return;
    }
    sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
  }
}

// `callers` processes, each making `trades` trades through `trade`; trades per second.
template <typename Trade>
double concurrently(int callers, int trades, Trade trade) {
  std::fflush(stdout);
  const auto start = Clock::now();
  std::vector<pid_t> children;
  for (int c = 0; c < callers; ++c) {
    const pid_t pid = fork();
    if (pid == 0) {
      trade(c, trades);
      _exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) waitpid(pid, nullptr, 0);
  return callers * trades / (msSince(start) / 1000.0);
}

}  // namespace

int main(int argc, char** argv) {
  const int trades = argc > 1 ? std::atoi(argv[1]) : 40;
  const std::string root = std::string(QX_BUILD_DIR) + "/commit-bench";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root + "/ours");
  buildOurs(root + "/ours");
  buildSqlite(root + "/market.db");
  std::filesystem::current_path(root + "/ours");

  std::vector<double> ours, theirs;
  {
    Market m = openMarket();
    for (int k = 0; k < trades; ++k) {
      const auto t = Clock::now();
      ourTrade(m, 2 + k, 3 + k % kCompanies);
      ours.push_back(msSince(t));
    }
  }
  {
    sqlite3* db = openSqlite(root + "/market.db");
    for (int k = 0; k < trades; ++k) {
      const auto t = Clock::now();
      sqliteTrade(db, 2 + k, 3 + k % kCompanies);
      theirs.push_back(msSince(t));
    }
    sqlite3_close(db);
  }
  std::printf("one trade's commit: ours %.2f ms, SQLite FULL %.2f ms (%.2fx), medians of %d\n", median(ours),
              median(theirs), median(ours) / median(theirs), trades);

  const double oursRate = concurrently(8, trades, [](int caller, int n) {
    Market m = openMarket();
    for (int k = 0; k < n; ++k) ourTrade(m, 2 + caller * 1000 + k, 3 + (caller * 7 + k) % kCompanies);
  });
  const double theirRate = concurrently(8, trades, [&](int caller, int n) {
    sqlite3* db = openSqlite(root + "/market.db");
    for (int k = 0; k < n; ++k) sqliteTrade(db, 2 + caller * 1000 + k, 3 + (caller * 7 + k) % kCompanies);
    sqlite3_close(db);
  });
  std::printf("8 callers at once: ours %.0f trades/s, SQLite FULL %.0f trades/s\n", oursRate, theirRate);
  std::filesystem::current_path(QX_BUILD_DIR);
  std::filesystem::remove_all(root);
  return 0;
}
