#pragma once
// The playing instructions, the text file QXHELP.doc.

#include "game/dialogue/game_state.h"

constexpr const char* kInstructionsFileName = "QXHELP.doc";

// Shows QXHELP.doc paged every 21 lines (N ends it, NS stops the pauses),
// then an empty line and the continue prompt. Asks nothing first.
// A missing file throws Failure 53.
void showInstructions(GameState& g);
// "Do you want instructions [y/N]? " read as a line; only a lone Y or y shows
// them. The commands typed ahead are dropped either way.
void offerInstructions(GameState& g);
PromptEntry instructionsCommand(GameState& g);  // Z and H: the playing instructions
