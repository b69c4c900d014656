#pragma once
// One maintenance run: the market in memory, the date it runs on, its source
// of random draws and where its console text, news lines and broker messages go.

#include <functional>
#include <string>
#include <vector>

#include "market/market.h"
#include "platform/clock.h"
#include "platform/random.h"

struct MaintRun {
  Market& market;
  ClockReading now;          // read once at start; every date stamp and the expiry use it
  int today = 0;             // DayNumber of `now`
  RandomDraw draw;           // randomInt in production
  std::function<void(const std::string&)> progress;                    // on the current console line
  std::function<void(const std::string&)> appendNews;                  // one line into the news ring
  std::function<void(int trader, const std::string&)> sendMessage;     // a broker message
  std::function<void(const std::vector<int>& traders)> dropMessages;   // messages of deleted traders

  void show(const std::string& text) const {
    if (progress) progress(text);
  }
};


// Frees traders away more than 30 days with their holdings and messages.
void deleteInactiveTraders(MaintRun& run);
// Frees the option holdings of this month from the 15th on.
void expireOptions(MaintRun& run);
// One trading day of prices and news for every company and the index.
void advanceMarketDay(MaintRun& run);
// Interest, valuation, margin calls and forced sales, net worth and rate of return.
void updateTraderAccounts(MaintRun& run);
// The daily chance of a half-point move of the prime rate.
void adjustPrimeRate(MaintRun& run);
