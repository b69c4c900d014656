/*
 * Turns a description into the records of a new market and writes them as its data files.
 * buildMarket fills a NewMarket, stocks first and then traders and the remaining lists, and
 * writeMarketRecords does the writing for it and for markets already held as records. Files are
 * opened by bare name, so writing and reading both switch to the folder for as long as a guard
 * lives.
 */
#include "tests/support/market_builder.h"

#include "game/rules/game_rules.h"
#include "market/new_company.h"
#include "market/new_market.h"
#include "tests/support/scratch_dir.h"

namespace {

// The stock file's records of a description.
void describeStocks(const MarketDescription& d, Market& m) {
  MarketHeader& h = m.header;
  h.editorPassword = d.editorPassword;
  h.startYear = static_cast<float>(d.startYear);
  h.startDay = static_cast<float>(d.startDay);
  // With the default start day 73 this is 72.
  h.lastMarketDay = static_cast<float>(d.lastMarketDay.value_or(d.startDay - 1));
  h.currentSlot = static_cast<float>(d.currentSlot);
  h.companyCount = static_cast<std::int16_t>(d.companies.size());
  h.sysopLogSwitch = static_cast<std::int16_t>(d.sysopLogSwitch);

  for (const BuiltCompany& b : d.companies) {
    CompanyRecord c =
        companyWithHistory(padText(b.symbol, 3) + " " + b.name, builtHistory(b, d.currentSlot), d.currentSlot);
    c.sharesOutstanding = b.sharesOutstanding;
    c.trend = b.trend;
    c.daysSinceNews = b.daysSinceNews;
    m.companies.push_back(c);
  }
  IndexRecord& index = m.index;
  // The index is worked out from the company records, so it comes after the loop; the assignments
  // below then replace the fields a description sets.
  index = indexOverCompanies(m.companies, d.currentSlot);
  index.totalMarketValue = d.totalMarketValue;
  index.trend = d.indexTrend;
  index.daysSinceNews = d.indexDaysSinceNews;
  index.primeRateStep = static_cast<std::int16_t>(d.primeRateStep);
}

}  // namespace

PriceHistory builtHistory(const BuiltCompany& c, int currentSlot) {
  std::vector<float> days = c.earlierPrices;
  days.push_back(c.price);
  // Only the newest 60 prices fit the ring, so the oldest are dropped from the front.
  if (days.size() > kHistorySlots) days.erase(days.begin(), days.end() - kHistorySlots);
  PriceHistory h;
  // Slots older than the prices given keep the oldest of them.
  h.fill(days.front());
  // The newest price goes into currentSlot, each earlier one a slot back round the ring.
  for (std::size_t back = 0; back < days.size(); ++back) {
    // Slots count from 1 and the array from 0. With currentSlot 1, the price before today's gives
    // 1 - 1 - 1 = -1, whose remainder is still negative in C++; adding 60 and taking the remainder
    // again gives index 59, which is slot 60.
    const int slot = ((currentSlot - 1 - static_cast<int>(back)) % kHistorySlots + kHistorySlots) % kHistorySlots;
    h[slot] = days[days.size() - 1 - back];
  }
  return h;
}

void writeMarketRecords(const std::string& folder, NewMarket& n) {
  CurrentDirectoryGuard here(folder);
  // Set here for each caller, so a trader header already in n is overwritten.
  n.market.traderHeader = {0, kStartingCash, static_cast<float>(kInactiveDays)};
  holdNewMarket(n);
  writeNewMarket(n, {std::begin(kDataFileNames), std::end(kDataFileNames)});
}

void buildMarket(const std::string& folder, const MarketDescription& d) {
  NewMarket n;
  describeStocks(d, n.market);
  for (const BuiltTrader& b : d.traders) {
    // The values follow the field order of TraderRecord, and net worth falls back to cash when the
    // description gives none.
    n.market.traders.push_back(TraderRecord{b.name, b.lastOnDay, b.cash, b.netWorth.value_or(b.cash), b.returnRate,
                                            b.joinedDay, b.marginCalls, b.nextRanked});
  }
  n.market.positions = d.positions;
  n.market.options = d.options;
  n.messages = d.messages;
  n.logLines = d.logLines;
  n.newsLines = d.newsLines;
  writeMarketRecords(folder, n);
}

BuiltCompany builtCompany(const std::string& symbol, const std::string& name, float price, std::vector<float> earlierPrices,
                     std::int16_t trend) {
  BuiltCompany c;
  c.symbol = symbol;
  c.name = name;
  c.price = price;
  c.earlierPrices = std::move(earlierPrices);
  c.trend = trend;
  return c;
}

BuiltTrader builtTrader(const std::string& name, float cash, int lastOnDay, int joinedDay) {
  BuiltTrader t;
  t.name = name;
  t.cash = cash;
  t.lastOnDay = static_cast<std::int16_t>(lastOnDay);
  t.joinedDay = static_cast<std::int16_t>(joinedDay);
  return t;
}

SharePosition builtPosition(int trader, int company, int shares, float averagePrice, int tradeDay) {
  // The numbers are narrowed to 16 bits, so they must lie between -32768 and 32767.
  return SharePosition{static_cast<std::int16_t>(trader), static_cast<std::int16_t>(company),
                       static_cast<std::int16_t>(shares), static_cast<std::int16_t>(tradeDay), averagePrice};
}

OptionPosition builtOption(int trader, int company, int quantity, int expiryMonth, int strike,
                             const std::string& kind, float premiumPaid) {
  return OptionPosition{static_cast<std::int16_t>(trader), static_cast<std::int16_t>(company),
                        static_cast<std::int16_t>(quantity), static_cast<std::int16_t>(expiryMonth),
                        static_cast<std::int16_t>(strike), kind, premiumPaid};
}

BrokerMessage builtMessage(int trader, const std::string& text, bool unread) {
  return BrokerMessage{static_cast<std::int16_t>(trader), static_cast<std::int16_t>(unread ? 1 : 0), text};
}

std::optional<Bytes> readBuiltRecord(const std::string& folder, const char* fileName, int recordLength, int n) {
  CurrentDirectoryGuard here(folder);
  RecordFile f = openRecordFile(fileName, recordLength, OpenMode::existing);
  auto b = readRecordBytes(f, n);
  closeRecordFile(f);
  return b;
}
