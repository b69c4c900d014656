#include "door/terminal.h"
#include "game/session/farewell.h"
#include "game/session/play_game.h"

// The farewell is given here too, so that a failure during the start-up also ends through it.
int main(int argc, char** argv) { return runDoor(argc, argv, playGame, farewell); }
