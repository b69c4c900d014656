#pragma once
// The call and put premium tables of the options exchange.

#include "game/rules/option_kind.h"
#include "game/dialogue/game_state.h"
#include "market/records.h"

// The call or put premium table of one company.
void showPremiumTable(GameState& g, OptionKind kind, const CompanyRecord& company);
