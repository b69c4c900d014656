// The framework's entry: start-up, the game, the error trap, and the
// restoring of the terminals however the call ends.

#include <unistd.h>

#include "door/call_end.h"
#include "door/door_platform.h"
#include "door/error_trap.h"
#include "door/start_up.h"
#include "door/terminal.h"
#include "platform/failure.h"
#include "platform/terminal_mode.h"

namespace {

std::string joinArguments(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

void finish(DoorSession& s) {
  DoorPlatform& p = platformOf(s);
  if (p.lineOpen) closeSerialLine(p.line);
  p.lineOpen = false;
  consoleRelease(p.console);
  restoreTerminals();
}

}  // namespace

int runDoor(DoorSession& s, const std::string& commandLine, void (*game)(DoorSession&)) {
  return runDoor(s, commandLine, startDoor, game);
}

int runDoor(DoorSession& s, const std::string& commandLine, DoorStart start, void (*game)(DoorSession&)) {
  try {
    try {
      start(s, commandLine);
      game(s);
      // A game that comes back instead of saying goodbye: the line is closed quietly.
    } catch (const CallEnded&) {
      throw;
    } catch (const std::exception& e) {
      trapFailure(s, failureCodeOf(e), dynamic_cast<const Failure*>(&e) ? dynamic_cast<const Failure&>(e).location : 0);
    } catch (...) {
      trapFailure(s, 0, 0);
    }
  } catch (const CallEnded& end) {
    s.exitStatus = end.exitStatus;
  }
  finish(s);
  return s.exitStatus;
}

int runDoor(int argc, char** argv, void (*game)(DoorSession&), void (*farewell)(DoorSession&)) {
  return runDoor(argc, argv, startDoor, game, farewell);
}

int runDoor(int argc, char** argv, DoorStart start, void (*game)(DoorSession&), void (*farewell)(DoorSession&)) {
  installTerminalSignalHandlers();
  DoorSession s;
  s.farewell = farewell;
  s.arguments.assign(argv + 1, argv + argc);
  s.platform = makeTerminalPlatform();
  enterRawMode(STDIN_FILENO);  // the sysop's keys, read as they are pressed
  const int status = runDoor(s, joinArguments(argc, argv), start, game);
  endAsTerminated();
  return status;
}
