#pragma once
// Runs a built program on pseudo-terminals: its console (stdin, stdout and
// stderr, its controlling tty) and optionally a caller's line whose slave
// path goes into an environment variable. Every wait has a timeout.

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/scratch_dir.h"

constexpr const char* kFakeTimeLibrary = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

// A loopback TCP connection as the caller's line instead of a terminal: the
// program gets the accepted end, the test keeps the client's (the lineMaster,
// so typeOnLine, waitForLine, hangUpLine work as on a terminal line).
enum class SocketLine {
  none,
  onStdio,     // standard input, output and error, no terminal at all (a network service's start)
  handedOver,  // at descriptor socketHandle, the console terminal on stdio (a BBS's socket door)
};

struct PtyRunOptions {
  std::string program;                 // path of the program
  std::vector<std::string> args;       // without the program name
  std::string workDir;                 // empty: the test's current directory
  std::vector<std::pair<std::string, std::string>> env;  // added to (or replacing in) the test's environment
  std::vector<std::string> unsetEnv;   // names taken out of the test's environment
  bool callerLine = false;
  std::string lineVariable = "QXJORVO_COM1";
  std::string fakeTime;                // "2026-03-14 10:00:00": starts there, clock advancing
  int rows = 25, cols = 80;
  std::string outputFile;              // not empty: stdout and stderr go to this file, not the console
  SocketLine socketLine = SocketLine::none;
  int socketHandle = 5;                // the descriptor's number in the program, for SocketLine::handedOver
  std::function<void(termios&)> consoleSettings;  // changes the console's settings before the program starts
};

struct PtyRun {
  pid_t pid = -1;
  int consoleMaster = -1;
  int consoleSlave = -1;  // held open by the test so no output is lost when the program ends
  int lineMaster = -1;    // the test's end of the caller's line
  int lineSlave = -1;     // the program's end, held open by the test as the console's is
  std::string linePath;
  std::string console;    // bytes captured since the last takeConsoleOutput
  std::string line;       // bytes captured since the last takeLineOutput
  bool exited = false;
  int exitStatus = -1;
  bool drained = false;   // the output left after the end has been read
  bool fakeTime = false;  // started under libfaketime

  PtyRun() = default;
  PtyRun(PtyRun&& other) noexcept;
  PtyRun& operator=(PtyRun&& other) noexcept;
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;
  ~PtyRun();
};

PtyRun startPtyRun(const PtyRunOptions& options);
// Runs `body` in a child process on a console pseudo-terminal (stdin, stdout,
// stderr); its return value is the exit status. For units that talk to the console.
PtyRun startPtyFunction(const std::function<int()>& body, int rows = 25, int cols = 80);

void typeOnConsole(PtyRun& run, std::string_view bytes);
void typeOnLine(PtyRun& run, std::string_view bytes);

// Both drain both terminals while waiting; they search the bytes captured since the last take.
// The deadlines are for a machine under heavy load: a wait that succeeds ends at once.
constexpr int kPatientWaitMs = 20000;
bool waitForConsole(PtyRun& run, std::string_view needle, int timeoutMs = kPatientWaitMs);
bool waitForLine(PtyRun& run, std::string_view needle, int timeoutMs = kPatientWaitMs);
// The terminals are separate queues: the console's copy of what the caller was shown may come later.
// `first` and then `then` in the bytes captured since the last take.
bool waitForConsoleInOrder(PtyRun& run, std::string_view first, std::string_view then,
                           int timeoutMs = kPatientWaitMs);

const std::string& consoleOutput(const PtyRun& run);
const std::string& lineOutput(const PtyRun& run);
std::string takeConsoleOutput(PtyRun& run);  // returns and clears
std::string takeLineOutput(PtyRun& run);

// Drains both terminals for `ms` milliseconds (to see that nothing more comes).
void drainFor(PtyRun& run, int ms);

void hangUpLine(PtyRun& run);  // closes the caller's side of the line
void hangUpConsole(PtyRun& run);  // closes the console's master (and the test's slave): the terminal hangs up
// The exit status (128 + signal when killed by one), or -1 on timeout, after which the program is killed.
int waitForExit(PtyRun& run, int timeoutMs = 30000);
void stopPtyRun(PtyRun& run);  // kills the program if it still runs; safe to call twice

// The path of a program built next to the tests.
std::string builtProgram(const std::string& name);
