#pragma once
// The buy command (B): shares in round lots on margin, or covering a short.

#include "game/dialogue/game_state.h"

PromptEntry buyShares(GameState& g);
