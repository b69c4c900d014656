#pragma once
// The call and put premium tables of the options exchange.

#include <string>

#include "game/session/game_state.h"
#include "market/records.h"

// The call or put premium table ("CA" or "PU") of one company.
void showPremiumTable(GameState& g, const std::string& kind, const CompanyRecord& company);
