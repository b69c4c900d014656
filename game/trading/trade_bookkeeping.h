#pragma once
// The confirmation and the record changes of sales and short sales (purchases:
// recordPurchase in game/stock_dialogue.h). Each writes trader, company and
// position, in that order, at once.

#include "game/session/game_state.h"
#include "game/trading/trade_rules.h"
#include "market/records.h"

// Every position record 2 ... highestRecord of the owners file, by record number.
PositionTable readPositionTable(const MarketFiles& m);

// Sells n shares of position record `position` at company.price.
void recordSale(GameState& g, int companyRecord, const CompanyRecord& company, int position, int n);
// Sells n shares of the company short at company.price.
void recordShortSale(GameState& g, int companyRecord, CompanyRecord& company, int n);
