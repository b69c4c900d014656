/*
 * Completes a market built in memory and writes it out file by file. The index is summed from the
 * company histories, holdNewMarket fills empty lists and brings the header counts into line, and
 * writeNewMarket encodes each header and its records. holdNewMarket has to run first: the trader,
 * owner and option counts are written just as the headers hold them.
 */
#include "market/new_market.h"

#include <algorithm>
#include <cassert>

#include "market/news_ring.h"
#include "market/price_walk.h"

namespace {

template <typename Record>
void giveFreeRecordWhenEmpty(std::vector<Record>& records) {
  if (records.empty()) records.push_back(Record{});
}

// Record 1 the header, then `records` from record 2.
template <typename Record, typename Encode>
void writeRecordsAfter(const RecordFile& f, RecordView header, const std::vector<Record>& records, Encode encode) {
  writeRecordBytes(f, 1, header);
  for (std::size_t k = 0; k < records.size(); ++k) writeRecordBytes(f, static_cast<int>(k) + 2, encode(records[k]));
}

// The last record's number in a list that starts at record 2: 5 records end at record 6, and an
// empty list gives 1, the header itself.
std::int16_t highestOf(std::size_t records) { return static_cast<std::int16_t>(records + 1); }

void writeStocks(const RecordFile& f, const Market& m) {
  writeRecordBytes(f, 1, encodeMarketHeader(m.header));
  for (std::size_t k = 0; k < m.companies.size(); ++k) {
    // Companies start at record 3, as the header and the index take 1 and 2.
    writeRecordBytes(f, static_cast<int>(k) + 3, encodeCompanyRecord(m.companies[k]));
  }
  // The index sums the companies: it follows them.
  writeRecordBytes(f, 2, encodeIndexRecord(m.index));
}

}  // namespace

IndexRecord indexOverCompanies(const std::vector<CompanyRecord>& companies, int todaySlot) {
  std::vector<PriceHistory> histories;
  histories.reserve(companies.size());
  for (const CompanyRecord& c : companies) histories.push_back(c.history);
  const WalkedHistory sums = sumHistories(histories);
  IndexRecord index;
  index.nameField = "Market Value Index";
  index.history = sums.slots;
  index.high60 = sums.high;
  index.low60 = sums.low;
  // Taken from the summed slots, not from the companies' price fields, so the index price always
  // equals its own history at todaySlot.
  index.price = sums.slots[static_cast<std::size_t>(todaySlot - 1)];
  return index;
}

void holdNewMarket(NewMarket& n) {
  giveFreeRecordWhenEmpty(n.market.traders);
  giveFreeRecordWhenEmpty(n.market.positions);
  giveFreeRecordWhenEmpty(n.market.options);
  giveFreeRecordWhenEmpty(n.messages);
  // Comes last, so that the counts include the free records just added.
  holdDecodedRecords(n.market);
}

void writeNewMarket(const NewMarket& n, const std::vector<std::string>& paths,
                    const std::function<void(std::size_t file)>& beforeFile) {
  assert(paths.size() == std::size(kDataFileNames));
  const Market& m = n.market;
  const auto writeFile = [&](std::size_t k, int recordLength, const auto& write) {
    // Runs before the file is created or emptied: if it throws, file k is still as it was.
    if (beforeFile) beforeFile(k);
    RecordFile f = openRecordFile(paths[k], recordLength, OpenMode::createEmpty);
    write(f);
    closeRecordFile(f);
  };
  writeFile(0, kStockRecordLength, [&](const RecordFile& f) { writeStocks(f, m); });
  writeFile(1, kTraderRecordLength, [&](const RecordFile& f) {
    writeRecordsAfter(f, encodeTraderFileHeader(m.traderHeader), m.traders, encodeTraderRecord);
  });
  writeFile(2, kOwnerRecordLength, [&](const RecordFile& f) {
    writeRecordsAfter(f, encodeCountHeader(m.ownerHeader, kOwnerRecordLength), m.positions, encodeSharePosition);
  });
  writeFile(3, kOptionRecordLength, [&](const RecordFile& f) {
    writeRecordsAfter(f, encodeCountHeader(m.optionHeader, kOptionRecordLength), m.options, encodeOptionPosition);
  });
  writeFile(4, kLogLineRecordLength, [&](const RecordFile& f) {
    // This count and the message file's come from the list sizes, since the held market has no
    // header for either file.
    writeRecordsAfter(f, encodeLineFileHeader(highestOf(n.logLines.size())), n.logLines, encodeLine);
  });
  writeFile(5, kBrokerMessageRecordLength, [&](const RecordFile& f) {
    writeRecordsAfter(f, encodeCountHeader({highestOf(n.messages.size())}, kBrokerMessageRecordLength), n.messages,
                      encodeBrokerMessage);
  });
  writeFile(6, kLogLineRecordLength, [&](const RecordFile& f) {
    // Lines fill the records from 2 on, so the newest of 3 lines is record 4. With no lines the
    // sum would be 1, the header, and record 2 is named instead.
    writeNewsRing(f, n.newsLines, std::max(static_cast<int>(n.newsLines.size()) + 1, kFirstNewsRecord));
  });
}
