#include "tests/support/maint_fixture.h"

#include <fstream>
#include <iterator>

#include "market/market_files.h"

ClockReading clockAt(int year, int month, int day, int hour, int minute) {
  ClockReading c;
  c.year = year;
  c.month = month;
  c.day = day;
  c.hour = hour;
  c.minute = minute;
  return c;
}

CompanyRecord flatCompany(const std::string& symbol, float price) {
  CompanyRecord c;
  c.nameField = padText(symbol + " " + symbol + " Industries", kNameFieldLength);
  c.price = c.high60 = c.low60 = price;
  c.history.fill(price);
  c.daysSinceNews = 15;
  return c;
}

TraderRecord activeTrader(const std::string& name, float cash, int joinedDay, int lastOnDay) {
  TraderRecord t;
  t.name = padText(name, kTraderNameLength);
  t.cash = t.netWorth = cash;
  t.joinedDay = static_cast<std::int16_t>(joinedDay);
  t.lastOnDay = static_cast<std::int16_t>(lastOnDay);
  return t;
}

MaintFixture::MaintFixture() : run{market, {}, 0, scriptedDraw(script), {}, {}, {}, {}} {
  market.header.startYear = 26;
  market.header.startDay = 60;
  market.header.lastMarketDay = 73;
  market.header.currentSlot = 60;
  market.header.sysopLogSwitch = 1;
  market.index.nameField = padText("Market Value Index", kNameFieldLength);
  market.index.primeRateStep = 8;
  market.index.daysSinceNews = 15;
  setDate(2026, 3, 15);
  run.progress = [this](const std::string& t) { console += t; };
  run.appendNews = [this](const std::string& line) { news.push_back(line); };
  run.sendMessage = [this](int trader, const std::string& text) { messages.emplace_back(trader, text); };
  run.dropMessages = [this](const std::vector<int>& traders) { dropped = traders; };
  indexHoldings(market);
}

int MaintFixture::addCompany(const CompanyRecord& c) {
  market.companies.push_back(c);
  market.header.companyCount = static_cast<std::int16_t>(market.companies.size());
  indexHoldings(market);
  return market.lastCompany();
}

int MaintFixture::addTrader(const TraderRecord& t) {
  market.traders.push_back(t);
  indexHoldings(market);
  return market.lastTrader();
}

int MaintFixture::addPosition(int trader, int company, int shares, float averagePrice) {
  SharePosition p;
  p.trader = static_cast<std::int16_t>(trader);
  p.company = static_cast<std::int16_t>(company);
  p.shares = static_cast<std::int16_t>(shares);
  p.averagePrice = averagePrice;
  market.positions.push_back(p);
  market.company(company).sharesOutstanding += static_cast<float>(shares);
  indexHoldings(market);
  return market.lastPosition();
}

int MaintFixture::addOption(int trader, int company, int quantity, int month, int strike, const std::string& kind) {
  OptionPosition o;
  o.trader = static_cast<std::int16_t>(trader);
  o.company = static_cast<std::int16_t>(company);
  o.quantity = static_cast<std::int16_t>(quantity);
  o.expiryMonth = static_cast<std::int16_t>(month);
  o.strike = static_cast<std::int16_t>(strike);
  o.kind = kind;
  o.premiumPaid = 1;
  market.options.push_back(o);
  indexHoldings(market);
  return market.lastOption();
}

void MaintFixture::setDate(int year, int month, int day) {
  run.now = clockAt(year, month, day);
  run.today = dayNumber(month, day, year, static_cast<int>(market.header.startYear));
}

void MaintFixture::expectDraws(std::vector<std::pair<int, int>> steps) {
  script->steps.assign(steps.begin(), steps.end());
  script->unexpected = 0;
}

namespace {

template <typename Record, typename Encode>
void writeDataFile(const char* name, int length, const std::vector<Record>& records, Encode encode,
                   const Bytes& header) {
  RecordFile f = openRecordFile(name, length, OpenMode::createEmpty);
  writeRecordBytes(f, 1, header);
  if (records.empty()) {
    writeRecordBytes(f, 2, encode(Record{}));
  }
  for (std::size_t k = 0; k < records.size(); ++k) writeRecordBytes(f, static_cast<int>(k) + 2, encode(records[k]));
  closeRecordFile(f);
}

std::int16_t highestOf(std::size_t records) { return static_cast<std::int16_t>(records == 0 ? 2 : records + 1); }

}  // namespace

void writeMarketFiles(const MaintMarket& m) {
  RecordFile stocks = openRecordFile(kStocksFileName, kStockRecordLength, OpenMode::createEmpty);
  writeRecordBytes(stocks, 1, encodeMarketHeader(m.header));
  writeRecordBytes(stocks, 2, encodeIndexRecord(m.index));
  for (std::size_t k = 0; k < m.companies.size(); ++k) {
    writeRecordBytes(stocks, static_cast<int>(k) + 3, encodeCompanyRecord(m.companies[k]));
  }
  closeRecordFile(stocks);
  TraderRecord freeTrader;
  freeTrader.name = std::string(kTraderNameLength, ' ');
  std::vector<TraderRecord> traders = m.traders;
  const std::int16_t traderHighest = highestOf(traders.size());
  if (traders.empty()) traders.push_back(freeTrader);
  writeDataFile(kTradersFileName, kTraderRecordLength, traders, encodeTraderRecord,
                encodeTraderFileHeader({traderHighest, 10000, 30}));
  writeDataFile(kOwnersFileName, kOwnerRecordLength, m.positions, encodeSharePosition,
                encodeCountHeader({highestOf(m.positions.size())}, kOwnerRecordLength));
  writeDataFile(kOptionsFileName, kOptionRecordLength, m.options, encodeOptionPosition,
                encodeCountHeader({highestOf(m.options.size())}, kOptionRecordLength));
  BrokerMessage freeMessage;
  freeMessage.text = std::string(kMessageTextLength, ' ');
  writeDataFile(kBrokerMessagesFileName, kBrokerMessageRecordLength, std::vector<BrokerMessage>{freeMessage},
                encodeBrokerMessage, encodeCountHeader({2}, kBrokerMessageRecordLength));
  RecordFile log = openRecordFile(kSysopLogFileName, kLogLineRecordLength, OpenMode::createEmpty);
  writeRecordBytes(log, 1, encodeLineFileHeader(3));
  writeRecordBytes(log, 2, encodeLine(std::string(60, '*')));
  writeRecordBytes(log, 3, encodeLine("03-01 at 09:00 - Quarn Street Jorvo Initialized!"));
  closeRecordFile(log);
  RecordFile news = openRecordFile(kNewsFileName, kLogLineRecordLength, OpenMode::createEmpty);
  writeRecordBytes(news, 1, encodeLineFileHeader(2));
  for (int k = 2; k <= 101; ++k) writeRecordBytes(news, k, encodeLine(""));
  closeRecordFile(news);
}

std::string fileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return "";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
