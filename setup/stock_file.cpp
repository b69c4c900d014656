/*
 * Writes a new stock file record by record: the header in record 1, the index in record 2 and the
 * companies from record 3 on. The writing order differs from the file order, because the index
 * sums the histories of all companies and can be worked out only after the last of them. The
 * header is built before any company, since its current slot is passed to newCompany.
 */
#include "setup/stock_file.h"

#include "door/number_text.h"
#include "market/market.h"
#include "market/new_company.h"
#include "market/price_walk.h"
#include "platform/local_console.h"

namespace {

constexpr std::int16_t kIndexDaysSinceNewsAtStart = 15;
constexpr std::int16_t kPrimeRateStepAtStart = 8;  // 11.0 percent

MarketHeader startingHeader(const std::string& password, const ClockReading& now, int companyCount) {
  const int year = now.year % 100;
  const int today = dayNumber(now.month, now.day, year, year);
  MarketHeader h;
  h.editorPassword = password;
  h.startYear = static_cast<float>(year);
  h.startDay = static_cast<float>(today);
  // One day short, so the first maintenance run moves the prices of the setup day itself.
  h.lastMarketDay = static_cast<float>(today - 1);
  // Slots count from 1 here, so this names the last one, which is element kHistorySlots - 1 of a
  // history array.
  h.currentSlot = kHistorySlots;
  // The count is stored in 16 signed bits, so a list must stay within 32767 companies.
  h.companyCount = static_cast<std::int16_t>(companyCount);
  h.sysopLogSwitch = 1;
  return h;
}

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

void createStockFile(const std::string& path, const std::string& editorPassword, const ClockReading& now,
                     const std::vector<CompanyEntry>& companies, const RandomDraw& draw) {
  consolePrintLine("Creating QXSTOCKS.dat");
  RecordFile f = openRecordFile(path, kStockRecordLength, OpenMode::createEmpty);
  const MarketHeader header = startingHeader(editorPassword, now, static_cast<int>(companies.size()));
  printStartUpInfo(header);
  writeRecordBytes(f, 1, encodeMarketHeader(header));
  consolePrint("Initializing" + numberText(header.companyCount) + " companies...");

  // Kept beside the written records so that the index can be summed without reading the file back.
  std::vector<PriceHistory> histories;
  for (std::size_t k = 0; k < companies.size(); ++k) {
    consolePrint(".");
    const CompanyRecord c =
        newCompany(companies[k].nameField, companies[k].price, static_cast<int>(header.currentSlot), draw);
    // Records count from 1 and the first two are taken, so company 0 goes to record 3 and a list
    // of ten fills records 3 to 12.
    writeRecordBytes(f, static_cast<int>(k) + 3, encodeCompanyRecord(c));
    histories.push_back(c.history);
  }

  const WalkedHistory sums = sumHistories(histories);
  IndexRecord index;
  index.nameField = "Market Value Index";
  index.totalMarketValue = 0;
  index.history = sums.slots;
  index.high60 = sums.high;
  index.low60 = sums.low;
  // The index price is the newest sum, from the same slot that the header marks as current.
  index.price = sums.slots[kHistorySlots - 1];
  index.trend = 0;
  index.daysSinceNews = kIndexDaysSinceNewsAtStart;
  index.primeRateStep = kPrimeRateStepAtStart;
  // Fills the place left between the header and the first company. Until this write the file has
  // no index, so a failure in the loop above leaves it incomplete.
  writeRecordBytes(f, 2, encodeIndexRecord(index));
  consolePrintLine("Trading began 60 days ago!");
  closeRecordFile(f);
}
