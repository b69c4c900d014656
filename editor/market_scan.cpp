#include "editor/market_scan.h"

#include <algorithm>

#include "market/broker_messages.h"
#include "market/record_block.h"

namespace {

// Records 2 ... `highest` (as far as the file goes) that `inUse` keeps, decoded.
template <typename Record, typename Decode, typename InUse>
Numbered<Record> scan(const RecordFile& f, int highest, Decode decode, InUse inUse) {
  Numbered<Record> found;
  const std::vector<Bytes> records = readRecordRange(f, 2, std::min(highest, recordCount(f)));
  for (std::size_t k = 0; k < records.size(); ++k) {
    Record r = decode(records[k]);
    if (inUse(r)) found.emplace_back(static_cast<int>(k) + 2, std::move(r));
  }
  return found;
}

template <typename Record>
bool held(const Record& r) {
  return r.trader != 0;
}

// Records 2 ... `highest` of the market (as far as its file goes) that
// `inUse` keeps, as the market holds them now: changes not yet committed included.
template <typename Record, typename Read, typename InUse>
Numbered<Record> scanMarket(const Market& m, const RecordFile& f, int highest, Read read, InUse inUse) {
  Numbered<Record> found;
  const int last = std::min(highest, recordCount(f));
  for (int n = 2; n <= last; ++n) {
    Record r = read(m, n);
    if (inUse(r)) found.emplace_back(n, std::move(r));
  }
  return found;
}

}  // namespace

Numbered<SharePosition> positionsInUse(const Market& m) {
  return scanMarket<SharePosition>(m, m.ownerFile, ownerHighest(m), readPosition, held<SharePosition>);
}

Numbered<OptionPosition> optionsInUse(const Market& m) {
  return scanMarket<OptionPosition>(m, m.optionFile, optionHighest(m), readOption, held<OptionPosition>);
}

Numbered<BrokerMessage> messagesInUse() { return brokerMessagesInUse(); }

Numbered<TraderRecord> tradersInUse(const Market& m) {
  return scanMarket<TraderRecord>(m, m.traderFile, traderHighest(m), readTrader,
                                  [](const TraderRecord& t) { return !t.isFree(); });
}
