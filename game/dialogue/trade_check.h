#pragma once
// A trade looks again, inside its transaction, at what its caller was shown:
// the sysop's editor or the same trader on another line may have changed a
// price, the cash or a holding since. A trade finding any of them moved writes
// nothing and says so, and its dialogue shows the market as it now is.

#include <string>

#include "door/door_session.h"
#include "game/dialogue/account_valuation.h"
#include "market/market.h"

enum class TradeCheck { unchanged, priceMoved, buyingPowerMoved, holdingMoved };

// priceMoved when company record `companyRecord` in `m` no longer has the
// price and trend of `shown` (the premium of its options follows both).
TradeCheck checkQuote(const Market& m, int companyRecord, const CompanyRecord& shown);
// The trader's account valued again on the files as they are now, at the moment
// the valuation shown was taken, so that an account nobody touched values the same.
AccountValuation valueAgain(const Market& m, int trader, const AccountValuation& shown);

// The alert line of a trade refused for `check` (nothing for unchanged).
void printTradeRefused(DoorSession& s, TradeCheck check, const std::string& symbol);

// The market files and the caller's record read afresh, for a dialogue's next
// choice: each company chosen is quoted as the market has it now.
struct GameState;
void readMarketAfresh(GameState& g);
