#pragma once
// Selling options back to the exchange.

#include "game/options/options_exchange.h"
#include "game/dialogue/game_state.h"

// The Sell branch. `portfolioCount` and `portfolioCompany` are what the
// portfolio listing just before counted and the company of its last line: a
// single holding is sold without narrowing questions.
ExchangeExit sellOptions(GameState& g, int portfolioCount, int portfolioCompany);
