#pragma once
// The end of every orderly call.

#include "door/door_session.h"

// Presentation screen (when due), thanks line, returnToBbs.
[[noreturn]] void farewell(DoorSession& s);
