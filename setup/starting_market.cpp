/*
 * Builds a complete new market in memory while reporting progress on the console. The header comes
 * first, because the company count on the screen and the slot handed to newCompany are read from
 * it. The companies follow in list order, then the index computed over them, the trader header and
 * the log. holdNewMarket comes last and so receives the finished market.
 */
#include "setup/starting_market.h"

#include "door/number_text.h"
#include "game/rules/game_rules.h"
#include "market/broker_messages.h"
#include "market/new_company.h"
#include "platform/local_console.h"

namespace {

constexpr std::int16_t kIndexDaysSinceNewsAtStart = 15;
constexpr std::int16_t kPrimeRateStepAtStart = 8;  // 11.0 percent

// The year is cut to two digits, 2026 to 26, and that short form is both stored and given to
// dayNumber for its two year arguments.
MarketHeader startingHeader(const std::string& password, const ClockReading& now, int companyCount) {
  const int year = now.year % 100;
  const int today = dayNumber(now.month, now.day, year, year);
  MarketHeader h;
  h.editorPassword = password;
  h.startYear = static_cast<float>(year);
  h.startDay = static_cast<float>(today);
  // One day short, so the first maintenance run moves the prices of the setup day itself.
  h.lastMarketDay = static_cast<float>(today - 1);
  h.currentSlot = kHistorySlots;
  h.companyCount = static_cast<std::int16_t>(companyCount);
  h.sysopLogSwitch = 1;
  return h;
}

// Year, day and company count come from the header; the 30, 60 and 10,000 are fixed text, so a
// change to the constants behind them has to be repeated here.
void printStartUpInfo(const MarketHeader& h) {
  consolePrintLine("Start up info:");
  consolePrintLine("  Starting year:" + numberText(h.startYear) + "  Starting day:" + numberText(h.startDay));
  consolePrintLine("  Days before an inactive player is deleted: 30");
  consolePrintLine("  Current field in 60 day cycle: 60");
  consolePrintLine("  Companies represented in market system:" + numberText(h.companyCount));
  consolePrintLine("  Cash (in dollars) given to new players: 10,000");
  consolePrintLine("  Messages to Quarn Street Sysop: On");
}

}  // namespace

NewMarket startingMarket(const std::string& editorPassword, const ClockReading& now,
                         const std::vector<CompanyEntry>& companies, const RandomDraw& draw) {
  consolePrintLine("Creating QXSTOCKS.dat");
  NewMarket n;
  Market& m = n.market;
  m.header = startingHeader(editorPassword, now, static_cast<int>(companies.size()));
  printStartUpInfo(m.header);
  consolePrint("Initializing" + numberText(m.header.companyCount) + " companies...");
  for (const CompanyEntry& entry : companies) {
    consolePrint(".");
    m.companies.push_back(newCompany(entry.nameField, entry.price, static_cast<int>(m.header.currentSlot), draw));
  }
  // Needs the full company list, so it stays below the loop. It also replaces the whole index
  // record, which is why the two starting values are set after it.
  m.index = indexOverCompanies(m.companies, kHistorySlots);
  m.index.daysSinceNews = kIndexDaysSinceNewsAtStart;
  m.index.primeRateStep = kPrimeRateStepAtStart;
  m.traderHeader = {0, kStartingCash, static_cast<float>(kInactiveDays)};
  n.logLines = {sysopLogFirstLine(), sysopLogLine(now, "Quarn Street Jorvo Initialized!")};
  holdNewMarket(n);
  return n;
}
