#include "market/market.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "market/byte_coding.h"
#include "market/market_switch.h"
#include "market/market_transaction.h"
#include "market/market_validation.h"
#include "market/position_layout.h"
#include "market/stock_layout.h"
#include "market/trader_layout.h"
#include "platform/failure.h"

namespace {

// Opens one of the market's files; a missing one means the market is not set up here.
RecordFile openMarketFile(const char* name, int recordLength) {
  const std::string path = findFileIgnoringCase(name);
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) {
    throw Failure(FailureKind::notSetUp, kFailFileNotFound, std::string(name) + " not found");
  }
  return openRecordFile(name, recordLength, OpenMode::existing);
}

void requireHeaderRecords(const RecordFile& f, const char* name, int headerRecords) {
  if (recordCount(f) < headerRecords) {
    throw Failure(FailureKind::notSetUp, kFailFileNotFound, std::string(name) + " is too short to hold its header");
  }
}

// Record 1 of every file is its header, data records are 2 ...: invariant 8
// of market_store.cpp (nothing but its header is ever written into record 1).
void requireDataRecord(const RecordFile& f, int n) {
  if (n < 2) throwFailure(kFailIllegalFunctionCall, f.path + ": data record number " + std::to_string(n));
}

void requireCompanyRecord(const RecordFile& f, int n) {
  if (n < 3) throwFailure(kFailIllegalFunctionCall, f.path + ": company record " + std::to_string(n));
}

// Record n decoded where it lies; a file that ends before it is a failure.
template <typename Decode>
auto decodeExisting(const RecordFile& f, int n, Decode decode) {
  RecordBuffer buffer;
  const std::optional<RecordView> v = viewRecord(f, n, buffer);
  if (!v) throwFailure(kFailInputPastEnd, f.path + ": no record " + std::to_string(n));
  return decode(*v);
}

bool hasFiles(const Market& m) { return m.stockFile.fd >= 0; }

// One kind of data record: its file, its decoded records and where they are.
template <typename Record>
struct Decoded {
  const RecordFile& file;
  std::vector<Record>& records;
  DecodedPlaces& places;
  int first;         // the first data record's number
  int highest;       // the file's count: records up to it the file does not reach read as free
};

Decoded<CompanyRecord> companiesOf(const Market& m) {
  return {m.stockFile, m.companies, m.companyPlaces, 3, m.lastCompany()};
}
Decoded<TraderRecord> tradersOf(const Market& m) {
  return {m.traderFile, m.traders, m.traderPlaces, 2, m.lastTrader()};
}
Decoded<SharePosition> positionsOf(const Market& m) {
  return {m.ownerFile, m.positions, m.positionPlaces, 2, m.lastPosition()};
}
Decoded<OptionPosition> optionsOf(const Market& m) {
  return {m.optionFile, m.options, m.optionPlaces, 2, m.lastOption()};
}

CompanyRecord decodeRecord(RecordView b, const CompanyRecord*) { return decodeCompanyRecord(b); }
TraderRecord decodeRecord(RecordView b, const TraderRecord*) { return decodeTraderRecord(b); }
SharePosition decodeRecord(RecordView b, const SharePosition*) { return decodeSharePosition(b); }
OptionPosition decodeRecord(RecordView b, const OptionPosition*) { return decodeOptionPosition(b); }
Bytes encodeRecord(const CompanyRecord& r) { return encodeCompanyRecord(r); }
Bytes encodeRecord(const TraderRecord& r) { return encodeTraderRecord(r); }
Bytes encodeRecord(const SharePosition& r) { return encodeSharePosition(r); }
Bytes encodeRecord(const OptionPosition& r) { return encodeOptionPosition(r); }
void encodeRecordInto(const CompanyRecord& r, Bytes& b) { b = encodeCompanyRecord(r); }
void encodeRecordInto(const TraderRecord& r, Bytes& b) { encodeTraderRecordInto(r, b); }
void encodeRecordInto(const SharePosition& r, Bytes& b) { encodeSharePositionInto(r, b); }
void encodeRecordInto(const OptionPosition& r, Bytes& b) { encodeOptionPositionInto(r, b); }

// A free record as a file holds it.
template <typename Record>
const Record& freeRecordOf() {
  static const Record kFree = decodeRecord(encodeRecord(Record{}), static_cast<const Record*>(nullptr));
  return kFree;
}

// Where record n is among the decoded ones, or -1.
int placeOf(const DecodedPlaces& p, int n) {
  const std::size_t page = static_cast<std::size_t>(n) / kPlacesPerPage;
  if (page >= p.placePages.size() || p.placePages[page].empty()) return -1;
  return p.placePages[page][static_cast<std::size_t>(n) % kPlacesPerPage] - 1;
}

// Sets what placeOf(p, n) finds (0: not decoded), the page made when first needed.
void setPlace(DecodedPlaces& p, int n, std::int32_t placePlusOne) {
  const std::size_t page = static_cast<std::size_t>(n) / kPlacesPerPage;
  if (page >= p.placePages.size()) p.placePages.resize(page + 1);
  if (p.placePages[page].empty()) p.placePages[page].assign(kPlacesPerPage, 0);
  p.placePages[page][static_cast<std::size_t>(n) % kPlacesPerPage] = placePlusOne;
}

// Takes record n in as decoded, at the end of the decoded ones.
template <typename Record>
Record& addDecoded(const Decoded<Record>& d, int n, Record&& r) {
  DecodedPlaces& p = d.places;
  if (!p.numbers.empty() && n < p.numbers.back()) p.inRecordOrder = false;
  d.records.push_back(std::move(r));
  p.numbers.push_back(n);
  p.states.push_back(RecordState::decoded);
  setPlace(p, n, static_cast<std::int32_t>(d.records.size()));
  return d.records.back();
}

// Record n decoded: from the file's bytes the first time after a read of the files.
template <typename Record>
Record& decodedRecord(const Decoded<Record>& d, int n) {
  if (const int place = placeOf(d.places, n); place >= 0) return d.records[static_cast<std::size_t>(place)];
  RecordBuffer buffer;
  if (const std::optional<RecordView> v = viewRecord(d.file, n, buffer)) {
    return addDecoded(d, n, decodeRecord(*v, static_cast<const Record*>(nullptr)));
  }
  // A count raised one ahead of its file by a program stopped between the two writes.
  if (n <= d.highest) return addDecoded(d, n, Record(freeRecordOf<Record>()));
  throwFailure(kFailInputPastEnd, d.file.path + ": no record " + std::to_string(n));
}

template <typename Record>
RecordState stateOf(const Decoded<Record>& d, int n) {
  const int place = placeOf(d.places, n);
  return place >= 0 ? d.places.states[static_cast<std::size_t>(place)] : RecordState::unread;
}

template <typename Record>
void markChanged(Market& m, const Decoded<Record>& d, int n) {
  decodedRecord(d, n);
  DecodedPlaces& p = d.places;
  const int place = placeOf(p, n);
  RecordState& state = p.states[static_cast<std::size_t>(place)];
  if (state != RecordState::changed) p.changed.push_back(place);
  state = RecordState::changed;
  m.recordsChanged = true;
}

// Outside a transaction a change reaches the file at once.
void writeThrough(Market& m) {
  if (hasFiles(m) && !inMarketTransaction()) encodeChangedRecords(m);
}

// A record written whole needs no decoding first (it may be the file's next one).
template <typename Record>
void writeRecord(Market& m, const Decoded<Record>& d, int n, const Record& r) {
  if (const int place = placeOf(d.places, n); place >= 0) {
    d.records[static_cast<std::size_t>(place)] = r;
  } else {
    addDecoded(d, n, Record(r));
  }
  markChanged(m, d, n);
  writeThrough(m);
}

// The records marked changed, each encoded once, in record order.
template <typename Record>
void encodeChanged(const Decoded<Record>& d, bool toFile) {
  DecodedPlaces& p = d.places;
  Bytes encoded;
  const auto encodeAt = [&](std::size_t k) {
    if (toFile) {
      encodeRecordInto(d.records[k], encoded);
      writeRecordBytes(d.file, p.numbers[k], encoded);
    }
    p.states[k] = RecordState::decoded;
  };
  // Many changed among records decoded in record order (maintenance): one pass
  // over the marks finds them in record order without a sort.
  if (p.inRecordOrder && p.changed.size() * 8 >= p.states.size()) {
    for (std::size_t k = 0; k < p.states.size(); ++k) {
      if (p.states[k] == RecordState::changed) encodeAt(k);
    }
  } else {
    std::sort(p.changed.begin(), p.changed.end(), [&](int a, int b) {
      return p.numbers[static_cast<std::size_t>(a)] < p.numbers[static_cast<std::size_t>(b)];
    });
    for (int place : p.changed) encodeAt(static_cast<std::size_t>(place));
  }
  p.changed.clear();
}

template <typename Record>
void forget(const Decoded<Record>& d) {
  DecodedPlaces& p = d.places;
  for (int n : p.numbers) setPlace(p, n, 0);
  p.numbers.clear();
  p.states.clear();
  p.changed.clear();
  p.inRecordOrder = true;
  d.records.clear();
}

// Every record up to the count, decoded in record order.
template <typename Record>
void decodeAll(const Decoded<Record>& d) {
  forget(d);
  if (d.highest < d.first) return;
  const std::size_t count = static_cast<std::size_t>(d.highest - d.first + 1);
  Bytes block;
  const RecordRun run = readRecordRun(d.file, d.first, d.highest, block);
  const std::size_t length = static_cast<std::size_t>(d.file.recordLength);
  DecodedPlaces& p = d.places;
  d.records.reserve(count);
  p.numbers.resize(count);
  for (std::size_t k = 0; k < count; ++k) {
    const int n = d.first + static_cast<int>(k);
    p.numbers[k] = n;
    // A count raised one ahead of its file by a program stopped between the two writes.
    if (k < run.records) {
      d.records.push_back(decodeRecord(RecordView(run.bytes + k * length, length), static_cast<const Record*>(nullptr)));
    } else {
      d.records.push_back(freeRecordOf<Record>());
    }
  }
  p.states.assign(count, RecordState::decoded);
  const std::size_t pages = (static_cast<std::size_t>(d.highest) + kPlacesPerPage) / kPlacesPerPage;
  if (p.placePages.size() < pages) p.placePages.resize(pages);
  for (std::size_t k = 0; k < count; ++k) setPlace(p, p.numbers[k], static_cast<std::int32_t>(k + 1));
}

// The records as they are, taken as decoded in record order.
template <typename Record>
void holdAsDecoded(const Decoded<Record>& d) {
  DecodedPlaces& p = d.places;
  for (int n : p.numbers) setPlace(p, n, 0);
  p.numbers.clear();
  for (std::size_t k = 0; k < d.records.size(); ++k) {
    p.numbers.push_back(static_cast<int>(k) + d.first);
    setPlace(p, static_cast<int>(k) + d.first, static_cast<std::int32_t>(k + 1));
  }
  p.states.assign(d.records.size(), RecordState::decoded);
  p.changed.clear();
  p.inRecordOrder = true;
}

// A holding's trader and company fields as the record is now: decoded where
// it was, else from the file's bytes; a record the file does not reach is free.
struct HoldingKeys {
  std::int16_t trader = 0;
  std::int16_t company = 0;
};

template <typename Record>
HoldingKeys keysAt(const Decoded<Record>& d, int n, const std::uint8_t* raw) {
  if (const int place = placeOf(d.places, n); place >= 0) {
    const Record& r = d.records[static_cast<std::size_t>(place)];
    return {r.trader, r.company};
  }
  if (raw == nullptr) return {};
  static_assert(kOwnerTraderOffset == kOptionTraderOffset && kOwnerCompanyOffset == kOptionCompanyOffset);
  const RecordView v(raw, static_cast<std::size_t>(d.file.recordLength));
  return {getInt16Le(v, kOwnerTraderOffset), getInt16Le(v, kOwnerCompanyOffset)};
}

// Calls each(n, keys) for records 2 ... highest, in record order.
template <typename Record, typename Each>
void eachHolding(const Decoded<Record>& d, Each each) {
  Bytes block;
  // A market held in memory alone has every record decoded.
  const bool onFile = d.file.fd >= 0;
  const RecordRun run = onFile && d.highest >= 2 ? readRecordRun(d.file, 2, d.highest, block) : RecordRun{};
  const std::size_t length = static_cast<std::size_t>(d.file.recordLength);
  for (int n = 2; n <= d.highest; ++n) {
    const std::size_t k = static_cast<std::size_t>(n - 2);
    each(n, keysAt(d, n, k < run.records ? run.bytes + k * length : nullptr));
  }
}

enum class HoldingField { trader, company };

// Whether a holding with `keys` is one of those looked for. A company's
// holdings are the ones a trader holds.
bool isHoldingOf(HoldingKeys keys, HoldingField field, int value) {
  if (field == HoldingField::trader) return keys.trader == value;
  return keys.company == value && keys.trader != 0;
}

int keyOf(HoldingKeys keys, HoldingField field) { return field == HoldingField::trader ? keys.trader : keys.company; }

// One scan of the file: the holdings grouped by the field's value (free
// records, 0 and below, are none of the index).
template <typename Record>
void buildIndex(const Decoded<Record>& d, HoldingField field, HoldingsIndex& index) {
  std::vector<int>& start = index.start;
  std::vector<std::pair<int, int>> keyed;   // value, record
  keyed.reserve(static_cast<std::size_t>(std::max(d.highest - 1, 0)));
  int highestKey = 0;
  eachHolding(d, [&](int n, HoldingKeys keys) {
    const int v = keyOf(keys, field);
    if (v <= 0) return;
    keyed.emplace_back(v, n);
    highestKey = std::max(highestKey, v);
  });
  start.assign(static_cast<std::size_t>(highestKey) + 2, 0);
  for (const auto& [v, n] : keyed) ++start[static_cast<std::size_t>(v) + 1];
  for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
  index.records.resize(keyed.size());
  std::vector<int> fill(start.begin(), start.end() - 1);
  for (const auto& [v, n] : keyed) index.records[static_cast<std::size_t>(fill[static_cast<std::size_t>(v)]++)] = n;
  index.built = true;
}

// A lookup of a few after each read of the files scans the file; one of
// many (maintenance, a deletion) pays for the index once and then finds each
// group at once.
constexpr int kLookupsBeforeIndex = 2;

// One scan of the file's bytes for the records whose field holds `value`,
// then the records changed since the read put right.
template <typename Record>
std::vector<int> scanHoldings(const Decoded<Record>& d, HoldingField field, int value) {
  std::vector<int> found;
  if (d.file.fd < 0) {  // a market held in memory alone: every record is decoded
    eachHolding(d, [&](int n, HoldingKeys keys) {
      if (isHoldingOf(keys, field, value)) found.push_back(n);
    });
    return found;
  }
  Bytes block;
  const RecordRun run = d.highest >= 2 ? readRecordRun(d.file, 2, d.highest, block) : RecordRun{};
  const std::size_t length = static_cast<std::size_t>(d.file.recordLength);
  const int offset = field == HoldingField::trader ? kOwnerTraderOffset : kOwnerCompanyOffset;
  for (std::size_t k = 0; k < run.records; ++k) {
    const RecordView v(run.bytes + k * length, length);
    if (getInt16Le(v, offset) != value) continue;
    if (field == HoldingField::company && getInt16Le(v, kOwnerTraderOffset) == 0) continue;  // a free record
    found.push_back(static_cast<int>(k) + 2);
  }
  if (isHoldingOf({}, field, value)) {
    for (int n = static_cast<int>(run.records) + 2; n <= d.highest; ++n) found.push_back(n);
  }
  const DecodedPlaces& p = d.places;
  for (int place : p.changed) {
    const int n = p.numbers[static_cast<std::size_t>(place)];
    if (n > d.highest) continue;
    const Record& r = d.records[static_cast<std::size_t>(place)];
    const bool holds = isHoldingOf({r.trader, r.company}, field, value);
    const auto at = std::lower_bound(found.begin(), found.end(), n);
    const bool listed = at != found.end() && *at == n;
    if (holds && !listed) found.insert(at, n);
    if (!holds && listed) found.erase(at);
  }
  return found;
}

// The records whose field holds `value` now, in record order.
template <typename Record>
std::vector<int> holdingsWith(const Decoded<Record>& d, HoldingField field, int value, HoldingsIndex& index) {
  if (value <= 0 || (!index.built && ++index.lookups <= kLookupsBeforeIndex)) return scanHoldings(d, field, value);
  std::vector<int> found;
  if (!index.built) buildIndex(d, field, index);
  const std::size_t key = static_cast<std::size_t>(value);
  if (key + 1 >= index.start.size()) return found;
  RecordBuffer buffer;
  for (int k = index.start[key]; k < index.start[key + 1]; ++k) {
    const int n = index.records[static_cast<std::size_t>(k)];
    if (n > d.highest) continue;
    const std::optional<RecordView> v = placeOf(d.places, n) >= 0 ? std::nullopt : viewRecord(d.file, n, buffer);
    if (isHoldingOf(keysAt(d, n, v ? v->data() : nullptr), field, value)) found.push_back(n);
  }
  return found;
}

void forgetIndexes(const Market& m) {
  for (HoldingsIndex* i : {&m.positionsByTrader, &m.positionsByCompany, &m.optionsByTrader, &m.optionsByCompany}) {
    i->built = false;
    i->lookups = 0;
  }
}

// A holding given to a trader or company it did not name before: the indexes go stale.
template <typename Record>
void holdingWritten(const Record& before, const Record& after, HoldingsIndex& byTrader, HoldingsIndex& byCompany) {
  if (after.trader == 0) return;  // freed: the lookups leave it out
  if (after.trader != before.trader || after.company != before.company) byTrader.built = byCompany.built = false;
}

template <typename Record>
void writeHolding(Market& m, const Decoded<Record>& d, int n, const Record& r, HoldingsIndex& byTrader,
                  HoldingsIndex& byCompany) {
  // A record beyond the file and its count was never a holding.
  const Record before = n <= d.highest || stateOf(d, n) != RecordState::unread ? decodedRecord(d, n) : Record{};
  holdingWritten(before, r, byTrader, byCompany);
  writeRecord(m, d, n, r);
}

// The first free record in 2 ... highest, or 0.
template <typename Record>
int firstFreeHolding(const Decoded<Record>& d) {
  int found = 0;
  eachHolding(d, [&](int n, HoldingKeys keys) {
    if (found == 0 && keys.trader == 0) found = n;
  });
  return found;
}

// A free record, or else the file's count raised by one.
template <typename Record>
int takeHolding(Market& m, const Decoded<Record>& d, CountHeader& count, bool& countChanged) {
  if (const int free = firstFreeHolding(d)) return free;
  if (count.highestRecord == INT16_MAX) throwFailure(kFailOverflow, d.file.path + ": no record number left");
  count.highestRecord = static_cast<std::int16_t>(count.highestRecord < 1 ? 2 : count.highestRecord + 1);
  countChanged = true;
  writeThrough(m);
  return count.highestRecord;
}

}  // namespace

CompanyRecord& Market::company(int c) {
  requireCompanyRecord(stockFile, c);
  return decodedRecord(companiesOf(*this), c);
}
TraderRecord& Market::trader(int r) {
  requireDataRecord(traderFile, r);
  return decodedRecord(tradersOf(*this), r);
}
SharePosition& Market::position(int p) {
  requireDataRecord(ownerFile, p);
  return decodedRecord(positionsOf(*this), p);
}
OptionPosition& Market::option(int o) {
  requireDataRecord(optionFile, o);
  return decodedRecord(optionsOf(*this), o);
}

std::array<RecordFile*, 4> marketFiles(Market& m) { return {&m.optionFile, &m.stockFile, &m.ownerFile, &m.traderFile}; }

void forgetDecodedRecords(Market& m) {
  forget(companiesOf(m));
  forget(tradersOf(m));
  forget(positionsOf(m));
  forget(optionsOf(m));
  m.recordsChanged = false;
  m.headerChanged = m.indexChanged = m.traderHeaderChanged = m.ownerHeaderChanged = m.optionHeaderChanged = false;
  forgetIndexes(m);
}

void holdDecodedRecords(Market& m) {
  m.header.companyCount = static_cast<std::int16_t>(m.companies.size());
  m.traderHeader.highestRecord = static_cast<std::int16_t>(m.traders.size() + 1);
  m.ownerHeader.highestRecord = static_cast<std::int16_t>(m.positions.size() + 1);
  m.optionHeader.highestRecord = static_cast<std::int16_t>(m.options.size() + 1);
  holdAsDecoded(companiesOf(m));
  holdAsDecoded(tradersOf(m));
  holdAsDecoded(positionsOf(m));
  holdAsDecoded(optionsOf(m));
  forgetIndexes(m);
}

void readMarketHeaders(Market& m) {
  forgetDecodedRecords(m);
  requireHeaderRecords(m.optionFile, kOptionsFileName, 1);
  requireHeaderRecords(m.stockFile, kStocksFileName, 2);
  requireHeaderRecords(m.ownerFile, kOwnersFileName, 1);
  requireHeaderRecords(m.traderFile, kTradersFileName, 1);
  m.optionHeader = decodeExisting(m.optionFile, 1, decodeCountHeader);
  m.header = decodeExisting(m.stockFile, 1, decodeMarketHeader);
  m.index = decodeExisting(m.stockFile, 2, decodeIndexRecord);
  m.ownerHeader = decodeExisting(m.ownerFile, 1, decodeCountHeader);
  m.traderHeader = decodeExisting(m.traderFile, 1, decodeTraderFileHeader);
  // Every command of the door looks at the listed companies: their room in one go.
  if (m.header.companyCount > 0) m.companies.reserve(static_cast<std::size_t>(m.header.companyCount));
}

Market openMarket(PricesOutsideRule prices) {
  Market m;
  // A switch or a change cut short is finished or undone before any data file is opened,
  // so no descriptor here can be on a file the switch replaces.
  m.switchFinished = finishMarketSwitch();
  m.rolledBack = recoverMarket();
  m.optionFile = openMarketFile(kOptionsFileName, kOptionRecordLength);
  m.stockFile = openMarketFile(kStocksFileName, kStockRecordLength);
  m.ownerFile = openMarketFile(kOwnersFileName, kOwnerRecordLength);
  m.traderFile = openMarketFile(kTradersFileName, kTraderRecordLength);
  refreshMarket(m);
  validateMarketFiles(m, prices);
  return m;
}

void closeMarket(Market& m) {
  for (RecordFile* f : marketFiles(m)) closeRecordFile(*f);
}

MarketHeader readMarketHeader(const Market& m) { return m.header; }
void writeMarketHeader(Market& m, const MarketHeader& r) {
  m.header = r;
  saveHeader(m);
}
IndexRecord readIndexRecord(const Market& m) { return m.index; }
void writeIndexRecord(Market& m, const IndexRecord& r) {
  m.index = r;
  saveIndex(m);
}

// Companies live in records 3 ...; records 1 and 2 are the header and the index.
CompanyRecord readCompany(const Market& m, int record) {
  requireCompanyRecord(m.stockFile, record);
  return decodedRecord(companiesOf(m), record);
}
void writeCompany(Market& m, int record, const CompanyRecord& r) {
  requireCompanyRecord(m.stockFile, record);
  writeRecord(m, companiesOf(m), record, r);
}

TraderFileHeader readTraderFileHeader(const Market& m) { return m.traderHeader; }
void writeTraderFileHeader(Market& m, const TraderFileHeader& r) {
  m.traderHeader = r;
  m.traderHeaderChanged = true;
  writeThrough(m);
}

TraderRecord readTrader(const Market& m, int record) {
  requireDataRecord(m.traderFile, record);
  return decodedRecord(tradersOf(m), record);
}
void writeTrader(Market& m, int record, const TraderRecord& r) {
  requireDataRecord(m.traderFile, record);
  writeRecord(m, tradersOf(m), record, r);
}
SharePosition readPosition(const Market& m, int record) {
  requireDataRecord(m.ownerFile, record);
  return decodedRecord(positionsOf(m), record);
}
void writePosition(Market& m, int record, const SharePosition& r) {
  requireDataRecord(m.ownerFile, record);
  writeHolding(m, positionsOf(m), record, r, m.positionsByTrader, m.positionsByCompany);
}
OptionPosition readOption(const Market& m, int record) {
  requireDataRecord(m.optionFile, record);
  return decodedRecord(optionsOf(m), record);
}
void writeOption(Market& m, int record, const OptionPosition& r) {
  requireDataRecord(m.optionFile, record);
  writeHolding(m, optionsOf(m), record, r, m.optionsByTrader, m.optionsByCompany);
}

void writeOwnerHighest(Market& m, std::int16_t highestRecord) {
  m.ownerHeader.highestRecord = highestRecord;
  m.ownerHeaderChanged = true;
  writeThrough(m);
}
void writeOptionHighest(Market& m, std::int16_t highestRecord) {
  m.optionHeader.highestRecord = highestRecord;
  m.optionHeaderChanged = true;
  writeThrough(m);
}

void saveHeader(Market& m) {
  m.headerChanged = true;
  writeThrough(m);
}
void saveIndex(Market& m) {
  m.indexChanged = true;
  writeThrough(m);
}
void saveCompany(Market& m, int c) {
  m.company(c);
  markChanged(m, companiesOf(m), c);
  writeThrough(m);
}
void saveTrader(Market& m, int r) {
  m.trader(r);
  markChanged(m, tradersOf(m), r);
  writeThrough(m);
}
void savePosition(Market& m, int p) {
  m.position(p);
  markChanged(m, positionsOf(m), p);
  writeThrough(m);
}
void saveOption(Market& m, int o) {
  m.option(o);
  markChanged(m, optionsOf(m), o);
  writeThrough(m);
}

void encodeChangedRecords(Market& m) {
  const bool toFile = hasFiles(m);
  if (toFile && m.headerChanged) writeRecordBytes(m.stockFile, 1, encodeMarketHeader(m.header));
  if (toFile && m.indexChanged) writeRecordBytes(m.stockFile, 2, encodeIndexRecord(m.index));
  if (toFile && m.traderHeaderChanged) writeRecordBytes(m.traderFile, 1, encodeTraderFileHeader(m.traderHeader));
  if (toFile && m.ownerHeaderChanged) writeRecordBytes(m.ownerFile, 1, encodeCountHeader(m.ownerHeader, kOwnerRecordLength));
  if (toFile && m.optionHeaderChanged) {
    writeRecordBytes(m.optionFile, 1, encodeCountHeader(m.optionHeader, kOptionRecordLength));
  }
  m.headerChanged = m.indexChanged = m.traderHeaderChanged = m.ownerHeaderChanged = m.optionHeaderChanged = false;
  if (!m.recordsChanged) return;
  encodeChanged(companiesOf(m), toFile);
  encodeChanged(tradersOf(m), toFile);
  encodeChanged(positionsOf(m), toFile);
  encodeChanged(optionsOf(m), toFile);
  m.recordsChanged = false;
}

std::vector<TraderRecord>& allTraders(Market& m) {
  const Decoded<TraderRecord> d = tradersOf(m);
  const std::size_t wanted = static_cast<std::size_t>(std::max(m.lastTrader() - 1, 0));
  // Decoded in record order already (maintenance's decode, or an earlier call): nothing to do.
  bool inOrder = m.traders.size() == wanted;
  for (std::size_t k = 0; inOrder && k < wanted; ++k) inOrder = d.places.numbers[k] == static_cast<int>(k) + 2;
  if (!inOrder) {
    encodeChanged(d, hasFiles(m));
    decodeAll(d);
  }
  return m.traders;
}

void decodeAllRecords(Market& m) {
  encodeChangedRecords(m);  // nothing marked is lost to the fresh decode
  decodeAll(companiesOf(m));
  decodeAll(tradersOf(m));
  decodeAll(positionsOf(m));
  decodeAll(optionsOf(m));
}

int findCompany(const Market& m, const std::string& symbol) {
  if (symbol.size() != 3) return 0;
  const Decoded<CompanyRecord> d = companiesOf(m);
  RecordBuffer buffer;
  for (int record = 3; record <= m.lastCompany(); ++record) {
    if (stateOf(d, record) == RecordState::changed) {
      if (decodedRecord(d, record).symbol() == symbol) return record;
      continue;
    }
    const std::optional<RecordView> v = viewRecord(m.stockFile, record, buffer);
    if (!v) throwFailure(kFailInputPastEnd, m.stockFile.path + ": no record " + std::to_string(record));
    if (std::equal(symbol.begin(), symbol.end(), v->begin() + kStockNameOffset)) return record;
  }
  return 0;
}

namespace {

// The first trader record in 2 ... traderHighest whose 25-character name `matches`, or 0.
template <typename Match>
int firstTraderRecord(const Market& m, Match matches) {
  static const std::string kFreeName(kTraderNameLength, ' ');
  const Decoded<TraderRecord> d = tradersOf(m);
  RecordBuffer buffer;
  for (int record = 2; record <= m.lastTrader(); ++record) {
    if (stateOf(d, record) == RecordState::changed) {
      if (matches(std::string_view(decodedRecord(d, record).name))) return record;
      continue;
    }
    const std::optional<RecordView> v = viewRecord(m.traderFile, record, buffer);
    // A record the file does not reach counts as free.
    const std::string_view name =
        v ? std::string_view(reinterpret_cast<const char*>(v->data()) + kTraderNameOffset, kTraderNameLength)
          : std::string_view(kFreeName);
    if (matches(name)) return record;
  }
  return 0;
}

}  // namespace

int findTrader(const Market& m, const std::string& paddedName) {
  const std::string name = padText(paddedName, kTraderNameLength);
  if (name == std::string(kTraderNameLength, ' ')) return 0;  // blank names are free records
  return firstTraderRecord(m, [&](std::string_view n) { return n == name; });
}

int freeTraderRecord(const Market& m) {
  const int free = firstTraderRecord(m, [](std::string_view n) { return n.find_first_not_of(' ') == n.npos; });
  return free != 0 ? free : m.lastTrader() + 1;
}

std::vector<int> traderPositionRecords(const Market& m, int r) {
  return holdingsWith(positionsOf(m), HoldingField::trader, r, m.positionsByTrader);
}
std::vector<int> traderOptionRecords(const Market& m, int r) {
  return holdingsWith(optionsOf(m), HoldingField::trader, r, m.optionsByTrader);
}
std::vector<int> companyPositionRecords(const Market& m, int c) {
  return holdingsWith(positionsOf(m), HoldingField::company, c, m.positionsByCompany);
}
std::vector<int> companyOptionRecords(const Market& m, int c) {
  return holdingsWith(optionsOf(m), HoldingField::company, c, m.optionsByCompany);
}

void freeTraderHoldings(Market& m, int r) {
  for (int p : traderPositionRecords(m, r)) {
    SharePosition h = readPosition(m, p);
    CompanyRecord c = readCompany(m, h.company);
    c.sharesOutstanding -= static_cast<float>(h.shares);
    writeCompany(m, h.company, c);
    h.markFree();
    writePosition(m, p, h);
  }
  for (int o : traderOptionRecords(m, r)) writeOption(m, o, OptionPosition{});
}

void deleteTraderRecords(Market& m, int r) {
  TraderRecord t = readTrader(m, r);
  if (!t.isFree()) {
    t.name = std::string(kTraderNameLength, ' ');
    writeTrader(m, r, t);
  }
  freeTraderHoldings(m, r);
}

int takePositionRecord(Market& m) { return takeHolding(m, positionsOf(m), m.ownerHeader, m.ownerHeaderChanged); }
int takeOptionRecord(Market& m) { return takeHolding(m, optionsOf(m), m.optionHeader, m.optionHeaderChanged); }

namespace {

constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

bool isLeapYear(int twoDigitYear) { return twoDigitYear % 4 == 0; }

}  // namespace

int dayNumber(int month, int day, int year, int startYear) {
  year %= 100;
  int days = day + kDaysBeforeMonth[((month - 1) % 12 + 12) % 12] + (isLeapYear(year) && month > 2 ? 1 : 0);
  if (year < startYear) year += 100;
  for (int y = startYear; y < year; ++y) days += isLeapYear(y) ? 366 : 365;
  return days;
}

int todayDayNumber(const Market& m, const ClockReading& now) {
  return dayNumber(now.month, now.day, now.year, static_cast<int>(std::floor(m.header.startYear)));
}

int todayDayNumber(const Market& m) { return todayDayNumber(m, readClock()); }
