#pragma once
// The door launched as each Linux BBS launches a native door: its
// pseudo-terminal with its settings and size, its drop file as it writes it
// (name, line ends, line 1, length), the door entry's arguments with its
// placeholders filled in, and the hang-up as it signals it. Each row is a
// door entry of the sysop guide's BBS sections.

#include <string>
#include <vector>

#include "tests/support/pty_harness.h"

enum class BbsTerminal { cooked, raw };
enum class BbsDropFile { doorSys, door32Sys };
enum class BbsHangUp {
  signalOnly,          // SIGHUP, the terminal stays open
  signalThenTerminate, // SIGHUP, SIGTERM 5 s later if the door still runs
  closeTerminal,       // the master closes: SIGHUP, end of file, EIO
  endOfStream,         // the socket's other end closes
};

struct BbsLaunchStyle {
  std::string name;                    // "Synchronet, Intercept I/O, DOOR.SYS"
  BbsTerminal terminal = BbsTerminal::cooked;
  int rows = 24, cols = 80;
  BbsDropFile dropFile = BbsDropFile::doorSys;
  std::string dropFileName = "DOOR.SYS";  // as the BBS names it in the node folder
  std::string portLine = "COM1:";      // DOOR.SYS line 1, or DOOR32.SYS comm type
  std::string handleLine = "-1";       // DOOR32.SYS line 2
  std::string lineEnd = "\r\n";
  int lines = 52;                      // DOOR.SYS lines written; DOOR32.SYS lines (11, or padded)
  // The door entry's arguments after the program, with the BBS's placeholders
  // for the drop file's full path and the node number.
  std::vector<std::string> arguments;
  std::string dropFilePlaceholder;     // "%f", "{dropFilePath}", "%R"
  std::string nodePlaceholder;         // "%#", "{node}", "%N"
  BbsHangUp hangUp = BbsHangUp::signalOnly;
  // A socket door: the caller's connection at descriptor `socketHandle` (named
  // on DOOR32.SYS line 2), the door's terminal the sysop's console; the
  // caller's client speaks telnet itself when the BBS passes the raw stream.
  bool socket = false;
  int socketHandle = 5;
  bool telnetClient = false;
};

// The launch styles on the door's standard input and output, and on a socket.
const std::vector<BbsLaunchStyle>& stdioLaunchStyles();
const std::vector<BbsLaunchStyle>& socketLaunchStyles();

// The drop file `style`'s BBS writes for `caller` on `node` (ANSI, 60 minutes).
std::string bbsDropFileText(const BbsLaunchStyle& style, const std::string& caller, int node);
// Writes that drop file into node<N>/ of the current folder and starts the
// installed door's build there as the BBS does, the caller on the console
// terminal, under a UTF-8 locale (the door must still send code page 437).
PtyRun launchAsBbs(const BbsLaunchStyle& style, const std::string& caller, const std::string& fakeTime, int node = 1);
// The caller's side of the call, wherever the BBS put the caller: the console
// terminal or the socket; typed text goes through the client's telnet
// escaping, and what the caller is shown is the client's view of the stream.
void typeAsCaller(PtyRun& run, const BbsLaunchStyle& style, const std::string& text);
bool waitAsCaller(PtyRun& run, const BbsLaunchStyle& style, const std::string& needle);
std::string callerOutput(const PtyRun& run, const BbsLaunchStyle& style);
std::string takeCallerOutput(PtyRun& run, const BbsLaunchStyle& style);
// Hangs up as the BBS does; the door's exit status, -1 when it outlived the BBS's patience.
int hangUpAsBbs(PtyRun& run, const BbsLaunchStyle& style);
