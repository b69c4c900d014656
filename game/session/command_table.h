#pragma once
// The commands the prompt dispatches to, by letter. Each command file adds
// its own entry in command_table.cpp; letters without one answer as a bad command.

#include "game/dialogue/game_state.h"

using CommandAction = PromptEntry (*)(GameState& g);

// The action for an accepted command letter, or nullptr when none is built in.
CommandAction commandFor(char letter);
