#pragma once
// The sysop's E command: the external editor takes the door's place.

#include "game/dialogue/game_state.h"

PromptEntry sysopEditorCommand(GameState& g);  // E
