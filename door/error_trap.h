#pragma once
// The error trap: every failure not handled where it happens is logged in
// DOORPRGM.err, told to the sysop's console, and ends the call through the
// farewell. A failure inside the trap ends the call at once.

#include <exception>
#include <string>
#include <utility>

#include "door/door_session.h"
#include "platform/clock.h"

constexpr const char* kErrorLogName = "DOORPRGM.err";

// The text the log gives a failure code ("Unspecified error" for codes it does not name).
std::string failureText(int code);
// The failure code of a standard exception (bad_alloc 7 "Out of Memory", ...).
int failureCodeOf(const std::exception& e);
// The two lines the log gets for a failure, without their line ends.
std::pair<std::string, std::string> errorLogLines(const DoorSession& s, int code, int location, const ClockReading& when);
// Tells the console (with `detail`, the failure's own text, when there is one),
// then logs; a log that cannot be written is told too. Does not return.
[[noreturn]] void trapFailure(DoorSession& s, int code, int location, const std::string& detail = "");
