/*
 * Builds a market in memory record by record, with a maintenance run whose output lands in the
 * fixture's own members for a test to look at. Companies and traders go in first, since positions
 * and options refer to them by the record numbers the add methods return. Random draws come from a
 * shared script, and writeMarketFiles can put a market held in memory on disk.
 */
#include "tests/support/maint_fixture.h"

#include "tests/support/market_builder.h"

#include <fstream>
#include <iterator>

#include "market/market.h"
#include "market/new_company.h"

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
  PriceHistory flat;
  flat.fill(price);
  // The newest price sits in the last of the 60 slots, the same slot the fixture's header starts
  // on.
  return companyWithHistory(padText(symbol + " " + symbol + " Industries", kNameFieldLength), flat, kHistorySlots);
}

TraderRecord activeTrader(const std::string& name, float cash, int joinedDay, int lastOnDay) {
  TraderRecord t;
  t.name = padText(name, kTraderNameLength);
  // Net worth starts equal to cash, as for a trader without holdings.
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
  // setDate counts today from header.startYear, so the header has to be filled first.
  setDate(2026, 3, 15);
  // The callbacks hold this fixture's address, so the fixture must stay where it was built for as
  // long as the run is used.
  run.progress = [this](const std::string& t) { console += t; };
  run.appendNews = [this](const std::string& line) { news.push_back(line); };
  run.sendMessage = [this](int trader, const std::string& text) { messages.emplace_back(trader, text); };
  // Replaces the list, so dropped shows the last call alone, while news and messages gather.
  run.dropMessages = [this](const std::vector<int>& traders) { dropped = traders; };
  holdDecodedRecords(market);
}

int MaintFixture::addCompany(const CompanyRecord& c) {
  market.companies.push_back(c);
  holdDecodedRecords(market);
  return market.lastCompany();
}

int MaintFixture::addTrader(const TraderRecord& t) {
  market.traders.push_back(t);
  holdDecodedRecords(market);
  return market.lastTrader();
}

int MaintFixture::addPosition(int trader, int company, int shares, float averagePrice) {
  SharePosition p;
  p.trader = static_cast<std::int16_t>(trader);
  p.company = static_cast<std::int16_t>(company);
  p.shares = static_cast<std::int16_t>(shares);
  p.averagePrice = averagePrice;
  market.positions.push_back(p);
  // The company's share count grows with the position, so the company must be in the market
  // already.
  market.company(company).sharesOutstanding += static_cast<float>(shares);
  holdDecodedRecords(market);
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
  holdDecodedRecords(market);
  return market.lastOption();
}

void MaintFixture::setDate(int year, int month, int day) {
  run.now = clockAt(year, month, day);
  run.today = dayNumber(month, day, year, static_cast<int>(market.header.startYear));
}

void MaintFixture::expectDraws(std::vector<std::pair<int, int>> steps) {
  // Steps left from an earlier call are discarded, so each call describes the draws from here on.
  script->steps.assign(steps.begin(), steps.end());
  script->unexpected = 0;
}

void writeMarketFiles(const Market& m) {
  // The lists are copied, so m stays as it is. Its trader header is left out, as
  // writeMarketRecords fills in its own.
  NewMarket n;
  n.market.header = m.header;
  n.market.index = m.index;
  n.market.companies = m.companies;
  n.market.traders = m.traders;
  n.market.positions = m.positions;
  n.market.options = m.options;
  n.logLines = {std::string(60, '*'), "03-01 at 09:00 - Quarn Street Jorvo Initialized!"};
  writeMarketRecords(".", n);
}

std::string fileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return "";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
