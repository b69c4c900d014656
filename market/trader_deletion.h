#pragma once
// Deleting a trader, written once for both models of the market (the record
// files the door and the editor change, the market maintenance holds in
// memory). `Market` offers, found beside its type:
//   readTrader / writeTrader, readCompany / writeCompany,
//   readPosition / writePosition, writeOption,
//   traderPositionRecords(m, r) / traderOptionRecords(m, r): the records whose
//   trader is r, in record order.
// His broker messages live in a file of their own: the caller drops them.

#include <string>

#include "market/records.h"

// Every share position of trader `r` freed, its shares taken off the
// company's sharesOutstanding; every option of his freed.
template <typename AnyMarket>
void freeTraderHoldings(AnyMarket& m, int r) {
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

// Trader `r` gone: his name to blanks (a free record stays as it is), his holdings freed.
template <typename AnyMarket>
void deleteTraderRecords(AnyMarket& m, int r) {
  TraderRecord t = readTrader(m, r);
  if (!t.isFree()) {
    t.name = std::string(kTraderNameLength, ' ');
    writeTrader(m, r, t);
  }
  freeTraderHoldings(m, r);
}
