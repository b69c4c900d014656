#pragma once
// The quote block of one company, as the trading and information commands show it.

#include "game/dialogue/game_state.h"
#include "market/records.h"

// Symbol and name, 60-day range and price, shares and market value, an empty line.
void showQuote(GameState& g, const CompanyRecord& company);
// The exchange report's form: the same three lines, "   Market Value: $" without
// the trailing blank, and no empty line.
void showQuoteLinesForReport(GameState& g, const CompanyRecord& company);
