/*
 * Gathers what belongs to one trader and rewrites or frees his record. Share positions and options
 * are reached through the market, while broker messages are kept in a file of their own, so
 * holdings, deletion and reset each deal with the two separately. Nothing here asks or confirms.
 */
#include "editor/trader_edits.h"

#include "market/broker_messages.h"

namespace {

std::string lowerCased(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

template <typename Record>
Numbered<Record> ofTrader(Numbered<Record> records, int r) {
  std::erase_if(records, [r](const auto& numbered) { return numbered.second.trader != r; });
  return records;
}

}  // namespace

TraderHoldings holdingsOf(const Market& m, int r) {
  TraderHoldings holdings;
  for (int p : traderPositionRecords(m, r)) holdings.positions.emplace_back(p, readPosition(m, p));
  for (int o : traderOptionRecords(m, r)) holdings.options.emplace_back(o, readOption(m, o));
  holdings.messages = ofTrader(messagesInUse(), r);
  return holdings;
}

std::vector<int> tradersMatching(const Market& m, const std::string& part) {
  const std::string wanted = lowerCased(part);
  std::vector<int> records;
  for (const auto& [r, t] : tradersInUse(m)) {
    if (lowerCased(t.name).find(wanted) != std::string::npos) records.push_back(r);
  }
  return records;
}

void deleteTrader(Market& m, int r) {
  deleteTraderRecords(m, r);
  dropBrokerMessages(r);
}

void resetTrader(Market& m, int r, int today) {
  TraderRecord t = readTrader(m, r);
  freeTraderHoldings(m, r);
  dropBrokerMessages(r);
  // Starts from a default record, so a field not set below loses its old value; only the name is
  // carried over.
  TraderRecord fresh;
  fresh.name = t.name;
  fresh.lastOnDay = static_cast<std::int16_t>(today);
  fresh.joinedDay = static_cast<std::int16_t>(today);
  fresh.cash = kStartingCash;
  fresh.netWorth = kStartingCash;
  writeTrader(m, r, fresh);
}

void setTraderCash(Market& m, int r, float cash) {
  TraderRecord t = readTrader(m, r);
  // Has to come before the old cash is overwritten: cash 100 set to 250 turns a net worth of 500
  // into 650.
  t.netWorth += cash - t.cash;
  t.cash = cash;
  writeTrader(m, r, t);
}
