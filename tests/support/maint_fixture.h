#pragma once
// Small markets in memory for the maintenance steps, and a run that records
// what the steps print, announce and send.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "maint/maint_run.h"
#include "tests/support/scripted_draw.h"

// A clock reading of that date and time.
ClockReading clockAt(int year, int month, int day, int hour = 0, int minute = 0);
// A company record with symbol `symbol`, every history slot at `price`.
CompanyRecord flatCompany(const std::string& symbol, float price);
TraderRecord activeTrader(const std::string& name, float cash, int joinedDay, int lastOnDay);

struct MaintFixture {
  Market market;
  std::shared_ptr<DrawScript> script = std::make_shared<DrawScript>();
  std::string console;
  std::vector<std::string> news;
  std::vector<std::pair<int, std::string>> messages;
  std::vector<int> dropped;
  MaintRun run;

  // A market on 15 March 2026 (day 74 of a start year 26), prime rate 11.0, slot 60.
  MaintFixture();
  int addCompany(const CompanyRecord& c);    // returns its record number
  int addTrader(const TraderRecord& t);
  int addPosition(int trader, int company, int shares, float averagePrice = 1);
  int addOption(int trader, int company, int quantity, int month, int strike, const std::string& kind);
  void setDate(int year, int month, int day);   // also sets today
  void expectDraws(std::vector<std::pair<int, int>> steps);
};

// Writes the seven data files of `market` into the current directory, as
// setup would leave them: empty message file, empty news ring, a short log.
// Empty position, option and trader lists still get their free record 2.
void writeMarketFiles(const Market& market);
// The bytes of a file in the current directory ("" when it is missing).
std::string fileBytes(const std::string& name);
