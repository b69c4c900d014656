#pragma once
// The quantity question of the trading dialogues.

#include <string>

#include "game/session/game_state.h"

// "How many shares do you wish to to <verb> [0]? ": the numeric value of the answer.
float askShareQuantity(GameState& g, const std::string& verb);
