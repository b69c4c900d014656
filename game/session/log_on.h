#pragma once
// The start of a call: opening screen, the trader found or registered, his
// messages and financial status.

#include "game/dialogue/game_state.h"

// Opens the market and leaves `today`, `traderRecord` and `trader` set, ready
// for the first command prompt.
void logOn(GameState& g);

// When a stopped setup's switch was finished or a stopped program's change
// rolled back since it was last told, says so on the console and in the sysop log.
void tellRecovery(GameState& g);
