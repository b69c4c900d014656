#include "editor/trader_edits.h"

#include <algorithm>

#include "market/broker_messages.h"

namespace {

// The data records 2 ... `highest` that the file really holds.
int lastRecord(const RecordFile& f, int highest) { return std::min(highest, recordCount(f)); }

std::string lowerCased(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

void freeHoldings(MarketFiles& m, int r) {
  for (int p = 2; p <= lastRecord(m.owners, m.ownerHighest); ++p) {
    SharePosition h = readPosition(m, p);
    if (h.trader != r) continue;
    CompanyRecord c = readCompany(m, h.company);
    c.sharesOutstanding -= static_cast<float>(h.shares);
    writeCompany(m, h.company, c);
    h.trader = 0;
    h.company = 0;
    h.shares = 0;
    writePosition(m, p, h);
  }
  for (int o = 2; o <= lastRecord(m.options, m.optionHighest); ++o) {
    if (readOption(m, o).trader == r) writeOption(m, o, OptionPosition{});
  }
  dropBrokerMessages(r);
}

}  // namespace

TraderHoldings holdingsOf(const MarketFiles& m, int r) {
  TraderHoldings h;
  for (int p = 2; p <= lastRecord(m.owners, m.ownerHighest); ++p) {
    const SharePosition position = readPosition(m, p);
    if (position.trader == r) h.positions.emplace_back(p, position);
  }
  for (int o = 2; o <= lastRecord(m.options, m.optionHighest); ++o) {
    const OptionPosition option = readOption(m, o);
    if (option.trader == r) h.options.emplace_back(o, option);
  }
  RecordFile f = openRecordFile(kBrokerMessagesFileName, kBrokerMessageRecordLength, OpenMode::existing);
  try {
    const std::optional<Bytes> header = readRecordBytes(f, 1);
    const int highest = header ? decodeCountHeader(*header).highestRecord : 1;
    for (int k = 2; k <= lastRecord(f, highest); ++k) {
      const BrokerMessage message = decodeBrokerMessage(*readRecordBytes(f, k));
      if (message.trader == r) h.messages.emplace_back(k, message);
    }
  } catch (...) {
    closeRecordFile(f);
    throw;
  }
  closeRecordFile(f);
  return h;
}

std::vector<int> tradersInUse(const MarketFiles& m) {
  std::vector<int> records;
  for (int r = 2; r <= lastRecord(m.traders, m.traderHighest); ++r) {
    if (!readTrader(m, r).isFree()) records.push_back(r);
  }
  return records;
}

std::vector<int> tradersMatching(const MarketFiles& m, const std::string& part) {
  const std::string wanted = lowerCased(part);
  std::vector<int> records;
  for (int r : tradersInUse(m)) {
    if (lowerCased(readTrader(m, r).name).find(wanted) != std::string::npos) records.push_back(r);
  }
  return records;
}

void deleteTrader(MarketFiles& m, int r) {
  TraderRecord t = readTrader(m, r);
  if (!t.isFree()) {
    t.name = std::string(kTraderNameLength, ' ');
    writeTrader(m, r, t);
  }
  freeHoldings(m, r);
}

void resetTrader(MarketFiles& m, int r, int today) {
  TraderRecord t = readTrader(m, r);
  freeHoldings(m, r);
  TraderRecord fresh;
  fresh.name = t.name;
  fresh.lastOnDay = static_cast<std::int16_t>(today);
  fresh.joinedDay = static_cast<std::int16_t>(today);
  fresh.cash = kStartingCash;
  fresh.netWorth = kStartingCash;
  writeTrader(m, r, fresh);
}

void setTraderCash(MarketFiles& m, int r, float cash) {
  TraderRecord t = readTrader(m, r);
  t.netWorth += cash - t.cash;
  t.cash = cash;
  writeTrader(m, r, t);
}
