#pragma once
// The pause of a paged listing.

#include "game/session/game_state.h"

// An empty line and the page prompt; true when the caller answered N.
bool pauseListing(GameState& g);
