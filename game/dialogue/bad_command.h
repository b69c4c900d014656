#pragma once
// The answer to a command or menu key the game does not know.

#include <string>

#include "door/door_session.h"

// One of the eight bad-command answers, at random, as an alert line.
void badCommand(DoorSession& s);
// The bad-command answer number `choice` (1 ... 8).
std::string badCommandText(int choice);
