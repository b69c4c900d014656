#pragma once
// The sysop's keys: F8 ends the call, F9 turns the local display on and off,
// F10 starts a chat (Esc ends it). They act between the program's steps,
// during output as well as while the door waits for input.

#include "door/door_session.h"

// Takes in what the sysop typed while output runs: the sysop keys act now,
// other keys wait for the next input.
void takeSysopKeysBetweenSteps(DoorSession& s);
void sysopReturnToBbs(DoorSession& s);  // F8; does not return
void toggleLocalDisplay(DoorSession& s);  // F9
void startChat(DoorSession& s);           // F10
// In a local call the caller is the console: when it hangs up the call ends at once.
void endCallIfConsoleGone(DoorSession& s);
