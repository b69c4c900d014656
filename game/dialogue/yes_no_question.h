#pragma once
// The end of the game's yes/no questions: "[y/N]? " with both keys in colour 6.

#include "door/door_session.h"
#include "game/dialogue/game_state.h"

// Prints "y" and "N" (colour 6) around "/" and leaves "]? " as the end of the
// prompt for the input that follows; the question itself has printed its "[".
void leaveYesNoKeys(DoorSession& s);
// The yes/no keys, read as a command word: true for Y; any other answer also
// drops the commands typed ahead.
bool answeredYes(GameState& g);
