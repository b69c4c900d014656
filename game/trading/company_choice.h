#pragma once
// The symbol loop of the one-company commands: asks with the list offered,
// shows the list for "?" and the not-found message (with its empty line) for
// an unknown symbol, until a company is found or the answer is empty.

#include <string>

#include "game/session/game_state.h"

// The company's record number, or 0 when the caller gave an empty answer.
int chooseCompany(GameState& g, const std::string& verbText);
