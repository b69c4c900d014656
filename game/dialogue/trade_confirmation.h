#pragma once
// The confirmation of every stock and option trade: what was traded at what
// price, the commission, and the total.

#include <string>

#include "door/door_session.h"

// The words of one kind of trade; each is printed as it stands.
struct TradeWords {
  const char* done;        // "You bought"
  const char* what;        // " shares of "
  const char* at;          // " at $"
  const char* commission;  // "share and paid $"
  const char* total;       // "Total cost of this transaction: $"
  float totalFactor;       // the total is this times quantity times price
  int emptyLinesAfter;
};

// "You bought 100 shares of XYZ at $25 per", the commission line and the total line.
void printTradeConfirmation(DoorSession& s, const TradeWords& words, const std::string& symbol, int quantity,
                            float price);
