#pragma once
// A caller the trader file does not know becomes a trader.

#include "game/dialogue/game_state.h"

// The registration dialogue for a caller not in the trader file; returns with
// the new trader, or ends the call through the farewell when he declines.
void registerTrader(GameState& g);
