#pragma once
// The editor's changes to traders, each on the market files as they are now.

#include <string>
#include <vector>

#include "editor/market_scan.h"
#include "game/rules/game_rules.h"
#include "market/market.h"
#include "market/records.h"

struct TraderHoldings {
  Numbered<SharePosition> positions;
  Numbered<OptionPosition> options;
  Numbered<BrokerMessage> messages;
};

// The records in use of trader record `r`, in record order.
TraderHoldings holdingsOf(const Market& m, int r);
// Trader records in use whose name contains `part`, letter case aside.
std::vector<int> tradersMatching(const Market& m, const std::string& part);

// Deletes trader `r` as maintenance deletes an inactive trader: his name to
// blanks, every share position freed with its company's sharesOutstanding
// corrected, every option freed, every broker message freed.
void deleteTrader(Market& m, int r);
// Trader `r` starts again as a new trader on `today` with his name: his holdings and messages go as in deleteTrader.
void resetTrader(Market& m, int r, int today);
// Cash set; the stored net worth moves by the same amount (the return rate waits for maintenance).
void setTraderCash(Market& m, int r, float cash);
