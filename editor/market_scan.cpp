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

}  // namespace

Numbered<SharePosition> positionsInUse(const MarketFiles& m) {
  return scan<SharePosition>(m.owners, m.ownerHighest, decodeSharePosition, held<SharePosition>);
}

Numbered<OptionPosition> optionsInUse(const MarketFiles& m) {
  return scan<OptionPosition>(m.options, m.optionHighest, decodeOptionPosition, held<OptionPosition>);
}

Numbered<BrokerMessage> messagesInUse() { return brokerMessagesInUse(); }

Numbered<TraderRecord> tradersInUse(const MarketFiles& m) {
  return scan<TraderRecord>(m.traders, m.traderHighest, decodeTraderRecord,
                            [](const TraderRecord& t) { return !t.isFree(); });
}
