#pragma once
// The sysop's terminal as maintenance and setup use it: coloured output in the
// 16 text colours, clear screen, bell, one raw key poll and a line input with echo.
// Output goes to standard output, input comes from standard input.

#include <optional>
#include <string>
#include <string_view>

// 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey,
// 8 dark grey, 9 light blue, 10 light green, 11 light cyan, 12 light red,
// 13 light magenta, 14 yellow, 15 white; always on a black background.
constexpr int kColourCount = 16;
// The text colours by name.
constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kBrown = 6, kGrey = 7;
constexpr int kDarkGrey = 8, kLightBlue = 9, kLightGreen = 10, kLightCyan = 11, kLightRed = 12;
constexpr int kLightMagenta = 13, kYellow = 14, kWhite = 15;
std::string colourSequence(int colour);  // e.g. 11 -> ESC "[1;36;40m"; empty outside 0 ... 15

// Plain output: when standard output is no terminal (cron mail, a journal, a log
// file) the console writes plain lines: no colour or screen sequences, no bell,
// lines ended by LF, and a run of progress dots as its count, " (N)".
bool consoleIsPlain();
// In plain output only: "NAME started yyyy-mm-dd hh:mm:ss", and at the end
// "NAME ended after S.S s: completed" (exit status 0) or ": failed, exit status N".
void consolePlainStart(std::string_view program);
void consolePlainEnd(std::string_view program, int exitStatus);

// Sends the colour's sequence unless the console already shows that colour.
void setConsoleColour(int colour);
// Writes `text` in `colour` (or in the colour already set when colour is -1), in one write.
void consolePrint(std::string_view text, int colour = -1);
// Same, then ends the line (CR LF while raw mode is on, LF otherwise).
void consolePrintLine(std::string_view text = "", int colour = -1);
void consoleClearScreen();
void consoleBell();

// Raw mode on standard input for the guard's lifetime: no line buffering, no
// echo, CR arrives as CR. The saved settings are restored (and the colours
// reset) when the guard ends, at exit, on std::terminate and on SIGINT,
// SIGTERM, SIGHUP and SIGQUIT. Does nothing when standard input is no terminal.
struct RawModeGuard {
  RawModeGuard();
  ~RawModeGuard();
  RawModeGuard(const RawModeGuard&) = delete;
  RawModeGuard& operator=(const RawModeGuard&) = delete;
};
bool rawModeActive();

constexpr int kNoKey = -1;        // nothing pressed within the timeout
constexpr int kConsoleClosed = -2;  // standard input has ended
// One key (byte 0 ... 255), waiting at most timeoutMs (-1: as long as it takes) in poll().
int pollConsoleKey(int timeoutMs);

// A typed line, echoed as typed: printable characters are stored and shown,
// backspace or delete removes the last one, CR or LF ends the line (shown as a
// line end). At most maxLength characters are stored; further keys are not
// echoed. A nonzero `echoMask` is shown instead of each character (for
// passwords). Nothing when standard input ends first.
std::optional<std::string> readConsoleLine(std::size_t maxLength = 254, char echoMask = 0);
