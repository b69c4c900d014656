#pragma once
// "Your Command, Sir": the command prompt of the whole call.

#include "door/door_session.h"
#include "game/dialogue/game_state.h"

// Runs the command prompt from `entry` until the call ends (never returns normally).
[[noreturn]] void commandLoop(GameState& g, PromptEntry entry);
// The sysop is known by his drop-file name alone: "SYSOP" in capitals.
bool callerIsSysop(const DoorSession& s);
