#pragma once
// The trader's option holdings listing.

#include "game/dialogue/game_state.h"

// Prints calls then puts with value, cost and return; returns the number of
// holdings listed. `lastCompany` receives the company of the last holding listed.
int showOptionPortfolio(GameState& g, int* lastCompany = nullptr);
