#include "platform/local_console.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/clock.h"
#include "platform/terminal_mode.h"
#include "platform/terminal_output.h"

namespace {

constexpr const char* kResetColours = "\x1b[0m";

ShownColour shownColour;  // what the console shows now

// Restored by every way out (the settings are saved by enterRawMode).
volatile sig_atomic_t rawActive = 0;
volatile sig_atomic_t coloursChanged = 0;
std::terminate_handler previousTerminate = nullptr;
bool exitHandlersInstalled = false;

char lastWritten = '\n';

void writeAll(std::string_view text) {
  if (!text.empty()) lastWritten = text.back();
  (void)writeWhole(STDOUT_FILENO, text);  // a console that has gone: there is no one left to tell
}

// The saved settings and, once a colour was sent, the colour reset (kept by
// terminal_mode, where its signal handlers reach them too).
void restoreTerminal() {
  if (rawActive || coloursChanged) restoreTerminals();
  rawActive = 0;
  coloursChanged = 0;
}

void restoreOnTerminate() {
  restoreTerminal();
  if (previousTerminate != nullptr) previousTerminate();
  std::abort();
}

void installExitHandlers() {
  if (exitHandlersInstalled) return;
  exitHandlersInstalled = true;
  std::atexit(restoreTerminal);
  previousTerminate = std::set_terminate(restoreOnTerminate);
  installEndAtOnceSignalHandlers();
}

}  // namespace

namespace {

// Standard output is asked once whether it is a terminal: maintenance prints a
// dot per trader. A forked child (a test's unit on a terminal of its own) asks again.
int plainOutput = -1;  // -1 not yet asked
void forgetOutputKind() { plainOutput = -1; }
[[maybe_unused]] const int forgetInChildren = pthread_atfork(nullptr, nullptr, forgetOutputKind);

}  // namespace

bool consoleIsPlain() {
  if (plainOutput < 0) plainOutput = isatty(STDOUT_FILENO) == 0 ? 1 : 0;
  return plainOutput == 1;
}

namespace {

std::size_t pendingDots = 0;  // plain output: progress dots not yet shown as a count
std::chrono::steady_clock::time_point plainStart;

bool onlyDots(std::string_view text) { return !text.empty() && text.find_first_not_of('.') == std::string_view::npos; }

// The dots counted so far, before whatever comes next on the line.
std::string takeDotCount() {
  if (pendingDots == 0) return "";
  const std::string count = " (" + std::to_string(pendingDots) + ")";
  pendingDots = 0;
  return count;
}

}  // namespace

void consolePlainStart(std::string_view program) {
  if (!consoleIsPlain()) return;
  plainStart = std::chrono::steady_clock::now();
  const ClockReading c = readClock();
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", c.year, c.month, c.day);
  writeAll(std::string(program) + " started " + date + " " + clockText(c) + "\n");
}

void consolePlainEnd(std::string_view program, int exitStatus) {
  if (!consoleIsPlain()) return;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - plainStart).count();
  char taken[32];
  std::snprintf(taken, sizeof taken, "%.1f", seconds);
  std::string line = takeDotCount();
  if (!line.empty()) line += "\n";
  line += std::string(program) + " ended after " + taken + " s: " +
          (exitStatus == 0 ? std::string("completed") : "failed, exit status " + std::to_string(exitStatus));
  writeAll(line + "\n");
}

std::string colourSequence(int colour) {
  if (colour < 0 || colour >= kColourCount) return "";
  return colourSequence(ColourForm::boldOnBlack, colour, kBlack);
}

namespace {

// The sequence that brings the console to `colour`, empty when it shows it already.
std::string changeToColour(int colour) {
  if (consoleIsPlain() || colour < 0 || colour >= kColourCount) return "";
  std::string change = colourChange(shownColour, ColourForm::boldOnBlack, colour, kBlack);
  if (change.empty()) return "";
  installExitHandlers();  // whatever way the program ends, the colours are put back
  if (!coloursChanged) setConsoleResetBytes(STDOUT_FILENO, kResetColours);
  coloursChanged = 1;
  return change;
}

}  // namespace

void setConsoleColour(int colour) { writeAll(changeToColour(colour)); }

void consolePrint(std::string_view text, int colour) {
  if (consoleIsPlain() && onlyDots(text)) {
    pendingDots += text.size();
    return;
  }
  std::string out = changeToColour(colour);
  if (consoleIsPlain() && pendingDots > 0) out += takeDotCount() + (text.front() == '\n' ? "" : " ");
  out += text;
  writeAll(out);
}

void consolePrintLine(std::string_view text, int colour) {
  std::string withEnd(text);
  if (consoleIsPlain() && onlyDots(text)) {
    pendingDots += text.size();
    withEnd.clear();
  }
  withEnd += rawModeActive() && !consoleIsPlain() ? "\r\n" : "\n";
  consolePrint(withEnd, colour);
}

void consoleClearScreen() {
  if (!consoleIsPlain()) {
    writeAll("\x1b[2J\x1b[H");
  } else if (pendingDots > 0 || lastWritten != '\n') {
    writeAll(takeDotCount() + "\n");  // a new screen starts on a line of its own
  }
}

void consoleBell() {
  if (!consoleIsPlain()) writeAll("\a");
}

RawModeGuard::RawModeGuard() {
  if (rawActive || !isatty(STDIN_FILENO)) return;
  installExitHandlers();
  // The door's raw mode, but Ctrl-C still interrupts maintenance and setup.
  if (enterRawMode(STDIN_FILENO, SignalKeys::kept)) rawActive = 1;
}

RawModeGuard::~RawModeGuard() { restoreTerminal(); }

bool rawModeActive() { return rawActive != 0; }

int pollConsoleKey(int timeoutMs) {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  for (;;) {
    const int ready = poll(&fd, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return kConsoleClosed;
    if (ready == 0) return kNoKey;
    unsigned char key = 0;
    const ssize_t got = read(STDIN_FILENO, &key, 1);
    if (got == 1) return key;
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    return kConsoleClosed;
  }
}

std::optional<std::string> readConsoleLine(std::size_t maxLength, char echoMask) {
  // A terminal that ends lines with CR LF must not end the next line at once.
  static bool lastEndedByCr = false;
  std::string line;
  for (bool first = true;; first = false) {
    const int key = pollConsoleKey(-1);
    if (key == kConsoleClosed) return std::nullopt;
    if (key == '\n' && first && lastEndedByCr) {
      lastEndedByCr = false;
      continue;
    }
    if (key == '\r' || key == '\n') {
      lastEndedByCr = key == '\r';
      consolePrintLine();
      return line;
    }
    if (key == 8 || key == 127) {
      if (!line.empty()) {
        line.pop_back();
        if (!consoleIsPlain()) writeAll("\b \b");
      }
      continue;
    }
    if (key < 32 || key > 126 || line.size() >= maxLength) continue;
    line += static_cast<char>(key);
    writeAll(std::string(1, echoMask != 0 ? echoMask : static_cast<char>(key)));
  }
}
