#pragma once
// The confirmation and the record changes of purchases, sales and short
// sales. Each writes trader, company and position, in that order, at once.

#include "game/dialogue/game_state.h"
#include "game/trading/trade_rules.h"
#include "market/records.h"

// Every position record 2 ... highestRecord of the owners file, by record number.
PositionTable readPositionTable(const MarketFiles& m);

// Buys n shares of company record `companyRecord` at company.price: prints the
// confirmation, writes trader, company and position. `intoPosition` names the
// position record to merge into (a cover goes into its short record); 0 = the
// first record of this trader and company that stays below 32001 shares.
void recordPurchase(GameState& g, int companyRecord, CompanyRecord& company, int n, int intoPosition = 0);
// Sells n shares of position record `position` at company.price.
void recordSale(GameState& g, int companyRecord, const CompanyRecord& company, int position, int n);
// Sells n shares of the company short at company.price.
void recordShortSale(GameState& g, int companyRecord, CompanyRecord& company, int n);
