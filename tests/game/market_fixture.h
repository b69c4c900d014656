#pragma once
// A small market written record by record into a scratch folder, which is the
// current directory while the fixture lives.

#include <string>
#include <vector>

#include "market/market_files.h"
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
    CompanyRecord c;
    c.nameField = padText(symbol, 3) + " " + name;
    c.price = price;
    c.high60 = price;
    c.low60 = price;
    c.trend = static_cast<std::int16_t>(trend);
    c.daysSinceNews = 15;
    c.history.fill(price);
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
    writeStocks();
    // As setup leaves it, an empty trader file has its free record 2.
    std::vector<TraderRecord> traderRecords = traders;
    if (traderRecords.empty()) traderRecords.push_back(TraderRecord{});
    writeFile(kTradersFileName, kTraderRecordLength, encodeTraderFileHeader(traderHeader()), traderRecords,
              encodeTraderRecord);
    writeCounted(kOwnersFileName, kOwnerRecordLength, positions, encodeSharePosition);
    writeCounted(kOptionsFileName, kOptionRecordLength, options, encodeOptionPosition);
    writeCounted(kBrokerMessagesFileName, kBrokerMessageRecordLength, messages, encodeBrokerMessage);
    std::vector<std::string> log = logLines;
    writeFile(kSysopLogFileName, kLogLineRecordLength,
              encodeLineFileHeader(static_cast<std::int16_t>(log.size() + 1)), log, encodeLine);
    std::vector<std::string> news(100, "");
    writeFile(kNewsFileName, kLogLineRecordLength, encodeLineFileHeader(2), news, encodeLine);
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

 private:
  TraderFileHeader traderHeader() const {
    TraderFileHeader h;
    h.highestRecord = static_cast<std::int16_t>(traders.empty() ? 2 : traders.size() + 1);
    h.startingCash = 10000;
    h.inactiveDays = 30;
    return h;
  }

  void writeStocks() const {
    MarketHeader header;
    header.editorPassword = "SECRET";
    header.startYear = static_cast<float>(startYear);
    header.startDay = 1;
    header.lastMarketDay = 0;
    header.currentSlot = 60;
    header.companyCount = static_cast<std::int16_t>(companies.size());
    header.sysopLogSwitch = static_cast<std::int16_t>(sysopLogSwitch);
    IndexRecord index;
    index.nameField = "Market Value Index";
    index.daysSinceNews = 15;
    index.primeRateStep = 8;
    RecordFile f = openRecordFile(kStocksFileName, kStockRecordLength, OpenMode::createEmpty);
    writeRecordBytes(f, 1, encodeMarketHeader(header));
    writeRecordBytes(f, 2, encodeIndexRecord(index));
    for (std::size_t i = 0; i < companies.size(); ++i) {
      writeRecordBytes(f, static_cast<int>(i) + 3, encodeCompanyRecord(companies[i]));
    }
    closeRecordFile(f);
  }

  template <typename Record, typename Encode>
  static void writeFile(const char* name, int recordLength, const Bytes& header, const std::vector<Record>& records,
                        Encode encode) {
    RecordFile f = openRecordFile(name, recordLength, OpenMode::createEmpty);
    writeRecordBytes(f, 1, header);
    for (std::size_t i = 0; i < records.size(); ++i) writeRecordBytes(f, static_cast<int>(i) + 2, encode(records[i]));
    closeRecordFile(f);
  }

  // A count-header file; an empty one gets its free record 2, as setup leaves it.
  template <typename Record, typename Encode>
  static void writeCounted(const char* name, int recordLength, std::vector<Record> records, Encode encode) {
    if (records.empty()) records.push_back(Record{});
    CountHeader h{static_cast<std::int16_t>(records.size() + 1)};
    writeFile(name, recordLength, encodeCountHeader(h, recordLength), records, encode);
  }
};
