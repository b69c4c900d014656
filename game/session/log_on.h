#pragma once
// The start of a call: opening screen, the trader found or registered, his
// messages and financial status.

#include "game/session/game_state.h"

// Opens the market and leaves `today`, `traderRecord` and `trader` set, ready
// for the first command prompt.
void logOn(GameState& g);
