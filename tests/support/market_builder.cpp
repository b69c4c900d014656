#include "tests/support/market_builder.h"

#include <algorithm>

#include "game/rules/game_rules.h"
#include "market/new_company.h"
#include "market/news_ring.h"
#include "tests/support/scratch_dir.h"

namespace {

template <typename Record, typename Encode>
void writeCountedFile(const char* name, int length, const std::vector<Record>& records, Encode encode) {
  RecordFile f = openRecordFile(name, length, OpenMode::createEmpty);
  const auto highest = static_cast<std::int16_t>(std::max<std::size_t>(records.size() + 1, 2));
  writeRecordBytes(f, 1, encodeCountHeader({highest}, length));
  if (records.empty()) writeRecordBytes(f, 2, encode(Record{}));
  for (std::size_t i = 0; i < records.size(); ++i) writeRecordBytes(f, static_cast<int>(i) + 2, encode(records[i]));
  closeRecordFile(f);
}

// The stock file's records of a description.
void describeStocks(const MarketDescription& d, MarketRecords& r) {
  MarketHeader& h = r.header;
  h.editorPassword = d.editorPassword;
  h.startYear = static_cast<float>(d.startYear);
  h.startDay = static_cast<float>(d.startDay);
  h.lastMarketDay = static_cast<float>(d.lastMarketDay.value_or(d.startDay - 1));
  h.currentSlot = static_cast<float>(d.currentSlot);
  h.companyCount = static_cast<std::int16_t>(d.companies.size());
  h.sysopLogSwitch = static_cast<std::int16_t>(d.sysopLogSwitch);

  IndexRecord& index = r.index;
  index.nameField = "Market Value Index";
  for (const BuiltCompany& b : d.companies) {
    CompanyRecord c =
        companyWithHistory(padText(b.symbol, 3) + " " + b.name, builtHistory(b, d.currentSlot), d.currentSlot);
    c.sharesOutstanding = b.sharesOutstanding;
    c.trend = b.trend;
    c.daysSinceNews = b.daysSinceNews;
    r.companies.push_back(c);
    for (int slot = 0; slot < kHistorySlots; ++slot) index.history[slot] += c.history[slot];
  }
  index.totalMarketValue = d.totalMarketValue;
  index.high60 = *std::max_element(index.history.begin(), index.history.end());
  index.low60 = *std::min_element(index.history.begin(), index.history.end());
  index.price = index.history[d.currentSlot - 1];
  index.trend = d.indexTrend;
  index.daysSinceNews = d.indexDaysSinceNews;
  index.primeRateStep = static_cast<std::int16_t>(d.primeRateStep);
}

void writeLineFile(const char* name, std::int16_t headerValue, const std::vector<std::string>& lines) {
  RecordFile f = openRecordFile(name, kLogLineRecordLength, OpenMode::createEmpty);
  writeRecordBytes(f, 1, encodeLineFileHeader(headerValue));
  for (std::size_t i = 0; i < lines.size(); ++i) writeRecordBytes(f, static_cast<int>(i) + 2, encodeLine(lines[i]));
  closeRecordFile(f);
}

}  // namespace

PriceHistory builtHistory(const BuiltCompany& c, int currentSlot) {
  std::vector<float> days = c.earlierPrices;
  days.push_back(c.price);
  if (days.size() > kHistorySlots) days.erase(days.begin(), days.end() - kHistorySlots);
  PriceHistory h;
  h.fill(days.front());
  // The newest price goes into currentSlot, each earlier one a slot back round the ring.
  for (std::size_t back = 0; back < days.size(); ++back) {
    const int slot = ((currentSlot - 1 - static_cast<int>(back)) % kHistorySlots + kHistorySlots) % kHistorySlots;
    h[slot] = days[days.size() - 1 - back];
  }
  return h;
}

void writeMarketRecords(const std::string& folder, const MarketRecords& r) {
  CurrentDirectoryGuard here(folder);
  RecordFile stocks = openRecordFile(kStocksFileName, kStockRecordLength, OpenMode::createEmpty);
  writeRecordBytes(stocks, 1, encodeMarketHeader(r.header));
  writeRecordBytes(stocks, 2, encodeIndexRecord(r.index));
  for (std::size_t k = 0; k < r.companies.size(); ++k) {
    writeRecordBytes(stocks, static_cast<int>(k) + 3, encodeCompanyRecord(r.companies[k]));
  }
  closeRecordFile(stocks);
  RecordFile traders = openRecordFile(kTradersFileName, kTraderRecordLength, OpenMode::createEmpty);
  const auto highest = static_cast<std::int16_t>(std::max<std::size_t>(r.traders.size() + 1, 2));
  writeRecordBytes(traders, 1, encodeTraderFileHeader({highest, kStartingCash, static_cast<float>(kInactiveDays)}));
  if (r.traders.empty()) writeRecordBytes(traders, 2, encodeTraderRecord(TraderRecord{}));
  for (std::size_t i = 0; i < r.traders.size(); ++i) {
    writeRecordBytes(traders, static_cast<int>(i) + 2, encodeTraderRecord(r.traders[i]));
  }
  closeRecordFile(traders);
  writeCountedFile(kOwnersFileName, kOwnerRecordLength, r.positions, encodeSharePosition);
  writeCountedFile(kOptionsFileName, kOptionRecordLength, r.options, encodeOptionPosition);
  writeCountedFile(kBrokerMessagesFileName, kBrokerMessageRecordLength, r.messages, encodeBrokerMessage);
  writeLineFile(kSysopLogFileName, static_cast<std::int16_t>(r.logLines.size() + 1), r.logLines);
  RecordFile news = openRecordFile(kNewsFileName, kLogLineRecordLength, OpenMode::createEmpty);
  writeNewsRing(news, r.newsLines, std::max(static_cast<int>(r.newsLines.size()) + 1, kFirstNewsRecord));
  closeRecordFile(news);
}

void buildMarket(const std::string& folder, const MarketDescription& d) {
  MarketRecords r;
  describeStocks(d, r);
  for (const BuiltTrader& b : d.traders) {
    r.traders.push_back(TraderRecord{b.name, b.lastOnDay, b.cash, b.netWorth.value_or(b.cash), b.returnRate,
                                     b.joinedDay, b.marginCalls, b.nextRanked});
  }
  r.positions = d.positions;
  r.options = d.options;
  r.messages = d.messages;
  r.logLines = d.logLines;
  r.newsLines = d.newsLines;
  writeMarketRecords(folder, r);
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
