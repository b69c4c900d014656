#pragma once
// The sell command (S): shares of a long position, or the way into selling short.

#include "game/dialogue/game_state.h"

struct PortfolioFlags {
  bool anyListed = false;  // some position of the trader was printed
  bool anyLong = false;    // some printed position is long
};

// "   Your Stock Portfolio:" and one line per position with shares.
PortfolioFlags showStockPortfolio(GameState& g);
PromptEntry sellShares(GameState& g);
