// The framework's entry: start-up, the game, the error trap, and the
// restoring of the terminals however the call ends.

#include <csignal>
#include <unistd.h>

#include <string>
#include <vector>

#include "door/call_end.h"
#include "door/door_command_line.h"
#include "door/door_platform.h"
#include "door/error_trap.h"
#include "door/local_screen.h"
#include "door/start_up.h"
#include "door/supervision.h"
#include "door/terminal.h"
#include "platform/failure.h"
#include "platform/program_arguments.h"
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

std::string programBaseName(const char* path) {
  std::string name = path != nullptr && *path != '\0' ? path : "QXJORVO";
  std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

void finish(DoorSession& s) {
  if (s.clearsStatusLineAtEnd && showsLocally(s)) clearStatusLine(s);
  flushDoorOutput(s);
  DoorPlatform& p = platformOf(s);
  if (p.lineOpen) closeSerialLine(p.line);
  p.lineOpen = false;
  consoleRelease(p.console);
  restoreTerminals();
}

// Behind a telnet service the caller's line arrives as a cooked pseudo-terminal
// on standard input, and the client's first bytes (IAC DO SUPPRESS-GO-AHEAD is
// 255 253 3) may already be coming: byte 3 there is the interrupt key. The keys
// that raise signals are ignored until the terminal is raw, where every byte
// is a character; only then do the door's own handlers go in.
void takeTerminalRaw() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction savedStop {};
  for (int sig : {SIGINT, SIGQUIT}) sigaction(sig, &ignore, nullptr);
  sigaction(SIGTSTP, &ignore, &savedStop);
  enterRawMode(STDIN_FILENO);  // the sysop's keys, or the caller's line on stdio
  installTerminalSignalHandlers();
  sigaction(SIGTSTP, &savedStop, nullptr);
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
      trapFailure(s, failureCodeOf(e), dynamic_cast<const Failure*>(&e) ? dynamic_cast<const Failure&>(e).location : 0,
                  e.what());
    } catch (...) {
      trapFailure(s, 0, 0);
    }
  } catch (const CallEnded& end) {
    s.exitStatus = end.exitStatus;
  }
  finish(s);
  return s.exitStatus;
}

// The door's own command line: --help, --version and refusals are answered
// before anything starts (no market read, no lock, no error log).
int runDoor(int argc, char** argv, void (*game)(DoorSession&), void (*farewell)(DoorSession&)) {
  const DoorSession defaults;
  const ProgramInfo info =
      doorProgramInfo(programBaseName(argc > 0 ? argv[0] : nullptr), defaults.programName + " " + defaults.versionText);
  const std::vector<std::string> words(argv + 1, argv + argc);
  ProgramArguments arguments = readProgramArguments(info, words);
  if (arguments.action != ArgumentsAction::run) return arguments.exitStatus;
  const DoorCommandLine line = readDoorCommandLine(words);
  bool named = line.form != DoorCommandForm::configurationFile;
  for (const std::string& word : line.configurationWords) named = named || word.find_first_not_of(' ') != std::string::npos;
  if (!line.refusal.empty()) return refuseArgument(info, line.refusal).exitStatus;
  if (!named) return refuseArgument(info, "no configuration file named").exitStatus;
  return runDoor(argc, argv, startDoor, game, farewell);
}

int runDoor(int argc, char** argv, DoorStart start, void (*game)(DoorSession&), void (*farewell)(DoorSession&)) {
  takeTerminalRaw();
  DoorSession s;
  s.farewell = farewell;
  s.arguments.assign(argv + 1, argv + argc);
  s.platform = makeTerminalPlatform();
  const int status = runDoor(s, joinArguments(argc, argv), start, game);
  endAsTerminated();
  return status;
}
