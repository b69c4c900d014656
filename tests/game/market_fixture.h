#pragma once
// A small market written record by record into a scratch folder, which is the
// current directory while the fixture lives.

#include <string>
#include <vector>

#include "market/market.h"
#include "market/new_company.h"
#include "market/records.h"
#include "tests/support/market_builder.h"
#include "tests/support/scratch_dir.h"

struct MarketFixture {
  ScratchFolder folder{"game"};
  CurrentDirectoryGuard here{folder.path};

  int startYear = 27;
  int sysopLogSwitch = 1;
  std::vector<CompanyRecord> companies;   // records 3 ...
  std::vector<TraderRecord> traders;      // records 2 ...
  std::vector<SharePosition> positions;   // records 2 ...; none: one free record 2
  std::vector<OptionPosition> options;    // records 2 ...; none: one free record 2
  std::vector<BrokerMessage> messages;    // records 2 ...; none: one free record 2
  std::vector<std::string> logLines;      // records 2 ...

  static CompanyRecord company(const std::string& symbol, const std::string& name, float price, int trend = 0) {
    PriceHistory flat;
    flat.fill(price);
    CompanyRecord c = companyWithHistory(padText(symbol, 3) + " " + name, flat, kHistorySlots);
    c.trend = static_cast<std::int16_t>(trend);
    return c;
  }

  static TraderRecord trader(const std::string& name, float cash, int lastOnDay, int joinedDay = 1) {
    TraderRecord t;
    t.name = padText(name, kTraderNameLength);
    t.cash = cash;
    t.netWorth = cash;
    t.lastOnDay = static_cast<std::int16_t>(lastOnDay);
    t.joinedDay = static_cast<std::int16_t>(joinedDay);
    return t;
  }

  static OptionPosition option(int trader, int company, int quantity, int month, int strike, const std::string& kind,
                               float paid) {
    return builtOption(trader, company, quantity, month, strike, kind, paid);
  }

  // Writes all seven files as they are described above.
  void write() const {
    NewMarket n;
    Market& m = n.market;
    m.header.editorPassword = "SECRET";
    m.header.startYear = static_cast<float>(startYear);
    m.header.startDay = 1;
    m.header.lastMarketDay = 0;
    m.header.currentSlot = 60;
    m.header.sysopLogSwitch = static_cast<std::int16_t>(sysopLogSwitch);
    m.index.nameField = "Market Value Index";
    m.index.daysSinceNews = 15;
    m.index.primeRateStep = 8;
    m.companies = companies;
    m.traders = traders;
    m.positions = positions;
    m.options = options;
    n.messages = messages;
    n.logLines = logLines;
    writeMarketRecords(".", n);
  }

  // Record n of a file as it is now.
  static Bytes recordOf(const char* name, int recordLength, int n) {
    RecordFile f = openRecordFile(name, recordLength, OpenMode::existing);
    auto b = readRecordBytes(f, n);
    closeRecordFile(f);
    return b ? *b : Bytes{};
  }
  static int recordsIn(const char* name, int recordLength) {
    RecordFile f = openRecordFile(name, recordLength, OpenMode::existing);
    int n = recordCount(f);
    closeRecordFile(f);
    return n;
  }
};
