#pragma once
// The current quotes command (C): every company, paged, and its rows.

#include "game/dialogue/screen_pieces.h"
#include "game/dialogue/game_state.h"
#include "market/records.h"

Pieces quotesHeaderLine();
Pieces quotesDashLine();
// One company: symbol, high, low, last, change since `yesterdayPrice` (or NC), shares, name.
Pieces quoteRow(const CompanyRecord& company, float yesterdayPrice);

PromptEntry quotesCommand(GameState& g);  // C: current quotes of every company
