#pragma once
// The game door as the framework runs it.

#include "door/door_session.h"

// Log-on, then the command prompt until the call ends.
void playGame(DoorSession& s);
