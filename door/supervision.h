#pragma once
// Supervision of the call: the tick run by every wait for input, the time
// limit and its warnings, the inactivity time-out, the carrier, the status
// line and its clock.

#include "door/door_session.h"

constexpr float kIdleSecondsAllowed = 180;

// Status clock, elapsed and idle times, inactivity time-out, time limit.
// Ends the call (through the farewell) when the caller is idle too long or
// the time has run out.
void supervisionTick(DoorSession& s);
// Seconds until the tick next has something to do: the status clock's next
// minute, the next time warning, the inactivity time-out; at most a second.
double secondsToNextTick(DoorSession& s);
// Once the program has said how (marketClosing), tells the caller when the
// market closes for maintenance and shortens the time left to that.
void checkMarketClosing(DoorSession& s);
// Sets the next time warning that is due, if any.
void checkTimeLimit(DoorSession& s);
void showPendingWarning(DoorSession& s);
// In a remote call: a lost carrier closes the line and ends the call at once.
void testCarrier(DoorSession& s);
// Closes the line; tells the console when the carrier was lost.
void closeLine(DoorSession& s);

void drawStatusLine(DoorSession& s);
// Blanks the status line's two rows, leaving the cursor where it was.
void clearStatusLine(DoorSession& s);
enum class ClockRefresh { insidePrint, onTick };
// Redraws the status clock when the minute has changed. Inside a print the
// piece being printed keeps its colour; on a tick the input colour comes back.
void refreshClock(DoorSession& s, ClockRefresh when);
