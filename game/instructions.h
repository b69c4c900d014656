#pragma once
// The playing instructions, the text file QXHELP.doc.

#include "game/game_state.h"

constexpr const char* kInstructionsFileName = "QXHELP.doc";

// Shows QXHELP.doc paged every 21 lines (N ends it, NS stops the pauses),
// then an empty line and the continue prompt. Asks nothing first: the Z and H
// command and the registration ask "Do you want instructions" themselves.
// A missing file throws Failure 53.
void showInstructions(GameState& g);
