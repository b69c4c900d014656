#pragma once
// Which share position and option records are holdings: in use, of a trader
// record and a company of the market. For the steps that pass over the files in record order
// instead of looking holdings up one at a time.

#include "market/market.h"

inline bool isHeld(const Market& m, int trader, int company) {
  return trader >= 2 && trader <= m.lastTrader() && company >= m.firstCompany() && company <= m.lastCompany();
}
