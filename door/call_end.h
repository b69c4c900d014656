#pragma once
// How a call ends: every end (the return to the BBS, a lost carrier, the end
// of the error trap) unwinds to runDoor, which restores the terminals and
// returns the exit status. Deliberately not a std::exception (nor a Failure),
// so that no handler in the game can take it for a failure and swallow it.

#include "door/door_session.h"

struct CallEnded {
  int exitStatus = 0;
};

// Ends the call at once with the session's exit status.
[[noreturn]] void endCall(DoorSession& s);
// Runs the game's farewell (a plain return to the BBS when there is none). Does not return.
[[noreturn]] void runFarewell(DoorSession& s);
