#pragma once
// The command prompt's own commands.

#include "game/dialogue/game_state.h"

PromptEntry financialStatusCommand(GameState& g);  // I
PromptEntry brokerMessagesCommand(GameState& g);   // M
PromptEntry quitCommand(GameState& g);             // Q
PromptEntry mainMenuCommand(GameState& g);         // ?

// The help menu: the listed commands of the table, the sysop-only ones for the sysop alone.
void showMainMenu(DoorSession& s);
