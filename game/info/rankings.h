#pragma once
// The rankings command (R): traders by rate of return, paged, and its rows.

#include "game/dialogue/screen_pieces.h"
#include "game/dialogue/game_state.h"
#include "market/records.h"

Pieces rankingsColumnLine();
Pieces rankingsRuleLine();
// Rank, name, net worth, days in the game, rate of return.
Pieces rankingRow(int rank, const TraderRecord& trader, int today);

PromptEntry rankingsCommand(GameState& g);  // R: traders by rate of return
