#pragma once
// The portfolio command (P): the trader's long and short positions, then the
// option holdings.

#include <string>

#include "game/dialogue/screen_pieces.h"
#include "game/dialogue/game_state.h"
#include "market/records.h"

// A position at `price`, commission included: value is what closing it would
// bring (long) or cost (short), cost what opening it cost (long) or brought
// (short); both whole dollars, negative for a short position.
struct PortfolioRowValues {
  float price = 0;
  float value = 0;
  float cost = 0;
  float returnPercent = 0;
  int days = 0;
};

PortfolioRowValues portfolioRowValues(const SharePosition& position, float price, int today);
// One row of the long or short table.
Pieces portfolioRow(const std::string& symbol, const SharePosition& position,
                    const PortfolioRowValues& values);

PromptEntry portfolioCommand(GameState& g);  // P: the trader's positions and options
