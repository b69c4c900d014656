#pragma once
// The confirmation and the record changes of purchases, sales and short
// sales. Each writes trader, company and position, in that order, at once.

#include "game/dialogue/account_valuation.h"
#include "game/dialogue/game_state.h"
#include "game/dialogue/trade_check.h"
#include "game/trading/trade_rules.h"
#include "market/records.h"

// The position records 2 ... highestRecord of the owners file, by record
// number, that hold `trader`'s shares; every other record is left free.
PositionTable readPositionTable(const Market& m, int trader);

// Each trade first checks, on the files as they are inside its transaction,
// that `company` (as quoted) still has its price and that the account still
// allows the trade; when something moved it writes nothing, prints why and
// returns what moved (the dialogue then shows the market afresh).

// Buys n shares of company record `companyRecord` at company.price: prints the
// confirmation, writes trader, company and position; n must stay within the
// buying power of `shown`, the valuation the caller was shown.
TradeCheck recordPurchase(GameState& g, int companyRecord, CompanyRecord& company, int n,
                          const AccountValuation& shown);
// Buys back n shares into the short record `shortRecord`, which must still be
// short at least n; no buying power is needed.
TradeCheck recordCover(GameState& g, int companyRecord, CompanyRecord& company, int n, int shortRecord);
// Sells n shares of position record `position` at company.price; a holding
// sold meanwhile on another line is "You do not have that many to sell!".
TradeCheck recordSale(GameState& g, int companyRecord, const CompanyRecord& company, int position, int n);
// Sells n shares of the company short at company.price, within `powerShare`
// of the buying power of `shown`.
TradeCheck recordShortSale(GameState& g, int companyRecord, CompanyRecord& company, int n,
                           const AccountValuation& shown, float powerShare);
