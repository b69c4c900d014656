#pragma once
// The financial status screen of the I command and the log-on.

#include "game/dialogue/game_state.h"

// The status screen from the stored figures and current prices; writes nothing.
void showFinancialStatus(GameState& g);
