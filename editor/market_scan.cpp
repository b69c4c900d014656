#include "editor/market_scan.h"

#include <algorithm>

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

Numbered<SharePosition> positionsInUse(const Market& m) {
  return scan<SharePosition>(m.ownerFile, ownerHighest(m), decodeSharePosition, held<SharePosition>);
}

Numbered<OptionPosition> optionsInUse(const Market& m) {
  return scan<OptionPosition>(m.optionFile, optionHighest(m), decodeOptionPosition, held<OptionPosition>);
}

Numbered<BrokerMessage> messagesInUse() {
  RecordFile f = openRecordFile(kBrokerMessagesFileName, kBrokerMessageRecordLength, OpenMode::existing);
  try {
    const std::optional<Bytes> header = readRecordBytes(f, 1);
    const int highest = header ? decodeCountHeader(*header).highestRecord : 1;
    Numbered<BrokerMessage> found = scan<BrokerMessage>(f, highest, decodeBrokerMessage, held<BrokerMessage>);
    closeRecordFile(f);
    return found;
  } catch (...) {
    closeRecordFile(f);
    throw;
  }
}

Numbered<TraderRecord> tradersInUse(const Market& m) {
  return scan<TraderRecord>(m.traderFile, traderHighest(m), decodeTraderRecord,
                            [](const TraderRecord& t) { return !t.isFree(); });
}
