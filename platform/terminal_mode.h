#pragma once
// Raw mode for the terminals the door uses, kept as a pair: the settings are
// saved once, a copy with the named flags cleared is applied, and the saved
// settings come back on every way out (normal end, error, signals).

#include <string_view>

// Switches the terminal on `fd` to raw bytes (no echo, no line editing, no
// signal keys, no CR/LF translation in either direction, 8 bits). Does
// nothing when `fd` is not a terminal; returns whether it is one.
// With SignalKeys::kept, Ctrl-C and Ctrl-\ still raise their signals (the
// consoles of maintenance and setup).
enum class SignalKeys { off, kept };
bool enterRawMode(int fd, SignalKeys signalKeys = SignalKeys::off);
// Puts back every terminal's saved settings, and writes the console's reset
// bytes first. Safe to call more than once.
void restoreTerminals();

// Puts back the saved settings of `fd` alone and forgets them (before it is closed).
void restoreTerminal(int fd);

// The bytes that put the console back (scrolling region, colours) when the
// program ends; kept where a signal handler can reach them.
void setConsoleResetBytes(int fd, std::string_view bytes);
// No reset bytes are needed any more (nothing was drawn, or they were written).
void clearConsoleResetBytes();

// Restores the terminals on the fatal signals before the signal takes its
// course, records SIGHUP (a hang-up) instead of dying of it, records SIGTERM and
// SIGINT as a hang-up too (a second one is fatal), and ignores SIGPIPE so that
// a closed line shows as a failed write.
void installTerminalSignalHandlers();
// For programs with nothing to finish first (maintenance, setup): SIGINT,
// SIGTERM, SIGHUP and SIGQUIT restore the terminals (and write the reset
// bytes) and then end the program of that signal at once.
void installEndAtOnceSignalHandlers();
bool hangUpSignalled();
// Readable once a hang-up or termination signal has come (-1 before the
// handlers are installed): a wait in poll() includes it so the signal ends it.
int signalWakeFd();
void drainSignalWake();
void clearHangUpSignal();  // for tests
// SIGTERM or SIGINT when one has come, else 0.
int terminationSignalled();
// After a SIGTERM or SIGINT: the terminals restored, the program ends of that
// signal, so that whoever sent it sees it obeyed. Returns when none came.
void endAsTerminated();
