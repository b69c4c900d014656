#pragma once
// The news command (N): the news ring read backwards from the newest line.

#include "game/dialogue/game_state.h"

PromptEntry newsCommand(GameState& g);  // N: the last 100 news lines
