#include "tests/support/market_builder.h"

#include <algorithm>

#include "tests/support/scratch_dir.h"

namespace {

constexpr int kNewsRingLines = 100;

template <typename Record, typename Encode>
void writeCountedFile(const char* name, int length, const std::vector<Record>& records, Encode encode) {
  RecordFile f = openRecordFile(name, length, OpenMode::createEmpty);
  const auto highest = static_cast<std::int16_t>(std::max<std::size_t>(records.size() + 1, 2));
  writeRecordBytes(f, 1, encodeCountHeader({highest}, length));
  if (records.empty()) writeRecordBytes(f, 2, encode(Record{}));
  for (std::size_t i = 0; i < records.size(); ++i) writeRecordBytes(f, static_cast<int>(i) + 2, encode(records[i]));
  closeRecordFile(f);
}

void writeStocks(const MarketDescription& d) {
  RecordFile f = openRecordFile(kStocksFileName, kStockRecordLength, OpenMode::createEmpty);
  MarketHeader h;
  h.editorPassword = d.editorPassword;
  h.startYear = static_cast<float>(d.startYear);
  h.startDay = static_cast<float>(d.startDay);
  h.lastMarketDay = static_cast<float>(d.lastMarketDay.value_or(d.startDay - 1));
  h.currentSlot = static_cast<float>(d.currentSlot);
  h.companyCount = static_cast<std::int16_t>(d.companies.size());
  h.sysopLogSwitch = static_cast<std::int16_t>(d.sysopLogSwitch);
  writeRecordBytes(f, 1, encodeMarketHeader(h));

  IndexRecord index;
  index.nameField = "Market Value Index";
  for (std::size_t k = 0; k < d.companies.size(); ++k) {
    const BuiltCompany& b = d.companies[k];
    CompanyRecord c;
    c.nameField = padText(b.symbol, 3) + " " + b.name;
    c.sharesOutstanding = b.sharesOutstanding;
    c.price = b.price;
    c.trend = b.trend;
    c.daysSinceNews = b.daysSinceNews;
    c.history = builtHistory(b, d.currentSlot);
    c.high60 = *std::max_element(c.history.begin(), c.history.end());
    c.low60 = *std::min_element(c.history.begin(), c.history.end());
    writeRecordBytes(f, static_cast<int>(k) + 3, encodeCompanyRecord(c));
    for (int slot = 0; slot < kHistorySlots; ++slot) index.history[slot] += c.history[slot];
  }
  index.totalMarketValue = d.totalMarketValue;
  index.high60 = *std::max_element(index.history.begin(), index.history.end());
  index.low60 = *std::min_element(index.history.begin(), index.history.end());
  index.price = index.history[d.currentSlot - 1];
  index.trend = d.indexTrend;
  index.daysSinceNews = d.indexDaysSinceNews;
  index.primeRateStep = static_cast<std::int16_t>(d.primeRateStep);
  writeRecordBytes(f, 2, encodeIndexRecord(index));
  closeRecordFile(f);
}

void writeTraders(const MarketDescription& d) {
  RecordFile f = openRecordFile(kTradersFileName, kTraderRecordLength, OpenMode::createEmpty);
  const auto highest = static_cast<std::int16_t>(std::max<std::size_t>(d.traders.size() + 1, 2));
  writeRecordBytes(f, 1, encodeTraderFileHeader({highest, 10000, 30}));
  if (d.traders.empty()) writeRecordBytes(f, 2, encodeTraderRecord(TraderRecord{}));
  for (std::size_t i = 0; i < d.traders.size(); ++i) {
    const BuiltTrader& b = d.traders[i];
    const TraderRecord t{b.name, b.lastOnDay, b.cash, b.netWorth.value_or(b.cash), b.returnRate,
                         b.joinedDay, b.marginCalls, b.nextRanked};
    writeRecordBytes(f, static_cast<int>(i) + 2, encodeTraderRecord(t));
  }
  closeRecordFile(f);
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

void buildMarket(const std::string& folder, const MarketDescription& d) {
  CurrentDirectoryGuard here(folder);
  writeStocks(d);
  writeTraders(d);
  writeCountedFile(kOwnersFileName, kOwnerRecordLength, d.positions, encodeSharePosition);
  writeCountedFile(kOptionsFileName, kOptionRecordLength, d.options, encodeOptionPosition);
  writeCountedFile(kBrokerMessagesFileName, kBrokerMessageRecordLength, d.messages, encodeBrokerMessage);
  writeLineFile(kSysopLogFileName, static_cast<std::int16_t>(d.logLines.size() + 1), d.logLines);
  std::vector<std::string> news = d.newsLines;
  const auto newest = static_cast<std::int16_t>(std::max<std::size_t>(news.size() + 1, 2));
  news.resize(std::max<std::size_t>(news.size(), kNewsRingLines), "");
  writeLineFile(kNewsFileName, newest, news);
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
