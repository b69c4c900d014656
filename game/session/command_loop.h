#pragma once
// "Your Command, Sir" and the ends of a call.

#include <string>

#include "door/door_session.h"
#include "game/session/game_state.h"

// Runs the command prompt from `entry` until the call ends (never returns normally).
[[noreturn]] void commandLoop(GameState& g, PromptEntry entry);
// One of the eight bad-command answers, at random, as an alert line.
void badCommand(DoorSession& s);
// The end of every orderly call: presentation screen, thanks line, returnToBbs.
[[noreturn]] void farewell(DoorSession& s);

// The bad-command answer number `choice` (1 ... 8).
std::string badCommandText(int choice);
// The sysop is known by his drop-file name alone: "SYSOP" in capitals.
bool callerIsSysop(const DoorSession& s);
