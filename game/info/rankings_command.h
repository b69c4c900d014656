#pragma once
// Rows of the rankings listing.

#include "game/dialogue/screen_pieces.h"
#include "market/records.h"

Pieces rankingsColumnLine();
Pieces rankingsRuleLine();
// Rank, name, net worth, days in the game, rate of return.
Pieces rankingRow(int rank, const TraderRecord& trader, int today);
