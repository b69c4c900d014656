#include "maint/maint_market.h"

#include <cmath>

#include "market/price_rule.h"
#include "market/record_block.h"
#include "platform/failure.h"

namespace {

[[noreturn]] void damaged(const RecordFile& f, const std::string& what) {
  throw Failure(FailureKind::damaged, kFailInputPastEnd, f.path + ": " + what);
}

// Records 2 ... highest of `f`, decoded. A count one ahead of the file (a
// program stopped between raising the count and writing the record) leaves
// the last record unwritten: it reads as `freeRecord`.
template <typename Record, typename Decode>
std::vector<Record> readDataRecords(const RecordFile& f, int highest, Decode decode, const Record& freeRecord) {
  std::vector<Record> records;
  const std::vector<Bytes> raw = readRecordRange(f, 2, highest);
  const int wanted = highest - 1;
  if (static_cast<int>(raw.size()) + 1 < wanted) {
    damaged(f, "holds fewer records than the count in record 1 (" + std::to_string(highest) + ")");
  }
  records.reserve(static_cast<std::size_t>(wanted > 0 ? wanted : 0));
  for (const Bytes& b : raw) records.push_back(decode(b));
  if (static_cast<int>(records.size()) < wanted) records.push_back(freeRecord);
  return records;
}

// What the opening checks leave to maintenance: the values its own steps rely on.
void checkStocks(const MaintMarket& m, const RecordFile& f) {
  if (m.index.primeRateStep < 0 || m.index.primeRateStep > 12) damaged(f, "prime rate step outside 0 ... 12");
  for (std::size_t k = 0; k < m.companies.size(); ++k) {
    const float price = m.companies[k].price;
    // The price draw ends only from a price the rule allows.
    if (!isCompanyPrice(price)) {
      damaged(f, "company record " + std::to_string(k + 3) + " has a price outside " + companyPriceRangeText());
    }
  }
}

}  // namespace

MaintMarket loadMaintMarket(const Market& files) {
  MaintMarket m;
  m.files = &files;
  const std::vector<Bytes> head = readRecordRange(files.stocks, 1, 2);
  if (head.size() != 2) damaged(files.stocks, "no market header and index record");
  m.header = decodeMarketHeader(head[0]);
  m.index = decodeIndexRecord(head[1]);
  if (m.header.companyCount < 0) damaged(files.stocks, "company count below 0");
  const std::vector<Bytes> stocks = readRecordRange(files.stocks, 3, m.header.companyCount + 2);
  if (static_cast<int>(stocks.size()) != m.header.companyCount) {
    damaged(files.stocks, "holds fewer company records than the market header lists");
  }
  for (const Bytes& b : stocks) m.companies.push_back(decodeCompanyRecord(b));
  checkStocks(m, files.stocks);

  TraderRecord freeTrader;
  freeTrader.name = std::string(kTraderNameLength, ' ');
  m.traders = readDataRecords(files.traders, files.traderHighest, decodeTraderRecord, freeTrader);
  m.positions = readDataRecords(files.owners, files.ownerHighest, decodeSharePosition, SharePosition{});
  m.options = readDataRecords(files.options, files.optionHighest, decodeOptionPosition, freedOption());
  indexHoldings(m);
  return m;
}

void indexHoldings(MaintMarket& m) {
  const std::size_t traderSlots = static_cast<std::size_t>(m.lastTrader()) + 1;
  const std::size_t companySlots = static_cast<std::size_t>(m.lastCompany()) + 1;
  m.positionsOfTrader.assign(traderSlots, {});
  m.optionsOfTrader.assign(traderSlots, {});
  m.positionsOfCompany.assign(companySlots, {});
  m.optionsOfCompany.assign(companySlots, {});
  // Opening the files has checked that holdings in use name a trader and a
  // company that exist; anything else is left out of the indexes.
  auto known = [&](int trader, int company) {
    return trader >= 2 && trader <= m.lastTrader() && company >= 3 && company <= m.lastCompany();
  };
  for (int p = 2; p <= m.lastPosition(); ++p) {
    const SharePosition& h = m.position(p);
    if (h.trader == 0 || !known(h.trader, h.company)) continue;
    m.positionsOfTrader[static_cast<std::size_t>(h.trader)].push_back(p);
    m.positionsOfCompany[static_cast<std::size_t>(h.company)].push_back(p);
  }
  for (int o = 2; o <= m.lastOption(); ++o) {
    const OptionPosition& h = m.option(o);
    if (h.trader == 0 || !known(h.trader, h.company)) continue;
    m.optionsOfTrader[static_cast<std::size_t>(h.trader)].push_back(o);
    m.optionsOfCompany[static_cast<std::size_t>(h.company)].push_back(o);
  }
}

namespace {

void mark(std::vector<bool>& changed, int record) {
  const std::size_t at = static_cast<std::size_t>(record);
  if (changed.size() <= at) changed.resize(at + 1, false);
  changed[at] = true;
}

template <typename Write>
void writeMarked(std::vector<bool>& changed, Write write) {
  for (std::size_t at = 0; at < changed.size(); ++at) {
    if (changed[at]) write(static_cast<int>(at));
  }
  changed.clear();
}

}  // namespace

void saveHeader(MaintMarket& m) { m.headerChanged = true; }
void saveIndex(MaintMarket& m) { m.indexChanged = true; }
void saveCompany(MaintMarket& m, int c) { mark(m.companyChanged, c); }
void saveTrader(MaintMarket& m, int r) { mark(m.traderChanged, r); }
void savePosition(MaintMarket& m, int p) { mark(m.positionChanged, p); }
void saveOption(MaintMarket& m, int o) { mark(m.optionChanged, o); }

void writeChangedRecords(MaintMarket& m) {
  const Market* f = m.files;
  if (f && m.headerChanged) writeMarketHeader(*f, m.header);
  if (f && m.indexChanged) writeIndexRecord(*f, m.index);
  m.headerChanged = m.indexChanged = false;
  writeMarked(m.companyChanged, [&](int c) { if (f) writeCompany(*f, c, m.company(c)); });
  writeMarked(m.traderChanged, [&](int r) { if (f) writeTrader(*f, r, m.trader(r)); });
  writeMarked(m.positionChanged, [&](int p) { if (f) writePosition(*f, p, m.position(p)); });
  writeMarked(m.optionChanged, [&](int o) { if (f) writeOption(*f, o, m.option(o)); });
}

OptionPosition freedOption() { return OptionPosition{}; }

TraderRecord readTrader(MaintMarket& m, int r) { return m.trader(r); }
void writeTrader(MaintMarket& m, int r, const TraderRecord& t) {
  m.trader(r) = t;
  saveTrader(m, r);
}
CompanyRecord readCompany(MaintMarket& m, int c) { return m.company(c); }
void writeCompany(MaintMarket& m, int c, const CompanyRecord& co) {
  m.company(c) = co;
  saveCompany(m, c);
}
SharePosition readPosition(MaintMarket& m, int p) { return m.position(p); }
void writePosition(MaintMarket& m, int p, const SharePosition& h) {
  m.position(p) = h;
  savePosition(m, p);
}
void writeOption(MaintMarket& m, int o, const OptionPosition& option) {
  m.option(o) = option;
  saveOption(m, o);
}
