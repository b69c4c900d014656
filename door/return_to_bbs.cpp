// The orderly end of a call, and the unwinding of every end back to runDoor.

#include "door/call_end.h"
#include "door/colours.h"
#include "door/door_platform.h"
#include "door/supervision.h"
#include "door/terminal.h"

namespace {

constexpr float kFinalPauseSeconds = 2.5f;

}  // namespace

void endCall(DoorSession& s) { throw CallEnded{s.exitStatus}; }

void runFarewell(DoorSession& s) {
  // Nothing the sysop presses may start a second ending.
  s.sysopKeysActive = false;
  s.chatKeyActive = false;
  if (s.farewell) s.farewell(s);
  // Without the game's farewell (or if it came back), the pause is timed from here.
  s.startSeconds = doorSeconds(s);
  returnToBbs(s);
}

void returnToBbs(DoorSession& s) {
  s.sysopKeysActive = false;
  s.chatKeyActive = false;
  for (;;) {
    s.elapsedSeconds = secondsSince(doorSeconds(s), s.startSeconds);
    if (s.elapsedSeconds >= kFinalPauseSeconds) break;
    pauseFor(s, kFinalPauseSeconds - s.elapsedSeconds);
  }
  printLine(s, "POOF %#$@&!", kDoorMagenta);
  printPart(s, "Returning to ", kDoorCyan);
  printPart(s, s.bbsName, kDoorWhite);
  printPart(s, ". Please ", kDoorCyan);
  printPart(s, "stand by ", kDoorRed);
  printLine(s, "for a moment . . .", kDoorCyan);
  closeLine(s);
  endCall(s);
}
