#pragma once
// The sysop's console: an 80 x 25 VT/ANSI terminal on the door's own standard
// output. The door asks for colours, a scrolling region and cursor places;
// this layer remembers what the terminal already shows, sends a sequence only
// when something changes, gathers each update in one buffer and writes it
// with one call. Texts are code page 437; a UTF-8 console gets them converted.

#include <functional>
#include <string>
#include <string_view>

#include "platform/terminal_output.h"

constexpr int kConsoleRows = 25;
constexpr int kConsoleColumns = 80;

struct ConsoleScreen {
  int fd = -1;               // where flushes go; -1 with no sink: nothing is shown
  bool attached = true;      // false when there is no sysop console (the line is on stdio)
  bool utf8 = false;         // convert code page 437 to UTF-8 on the way out
  std::function<void(std::string_view)> sink;  // replaces the write to `fd` (tests)

  // What the door asked for.
  int foreground = 7, background = 0;
  int regionTop = 1, regionBottom = kConsoleRows;
  // What the terminal shows; -1 when unknown.
  ShownColour shownColour;
  int shownRegionTop = -1, shownRegionBottom = -1;

  std::string buffer;
  bool drawnOn = false;      // something was written: the end must reset the terminal
};

// True when the environment's locale (LC_ALL, LC_CTYPE, LANG) names UTF-8.
bool localeIsUtf8();

// Colours are the 16 text colours of the PC (0 black, 1 blue ... 15 white).
void consoleSetColour(ConsoleScreen& c, int foreground, int background);
void consoleSetScrollRegion(ConsoleScreen& c, int top, int bottom);
// Text at the cursor in the current colour; a form feed clears the screen and
// homes the cursor. Of the control characters only CR, LF, form feed and
// backspace act; every other one (ESC, BEL ...) is shown as "?", so that a
// name from a drop file cannot clear or retitle the sysop's terminal.
void consoleText(ConsoleScreen& c, std::string_view text);
// `text` with every control character but CR, LF, form feed and backspace (and DEL) as "?".
std::string withHarmlessControls(std::string_view text);
// Bytes passed as they are (screen files with their own escape sequences);
// the colour they leave is unknown afterwards.
void consoleRaw(ConsoleScreen& c, std::string_view bytes);
void consoleMoveCursor(ConsoleScreen& c, int row, int column);
void consoleClear(ConsoleScreen& c);
void consoleSaveCursor(ConsoleScreen& c);
void consoleRestoreCursor(ConsoleScreen& c);
// Writes what was gathered in one call.
void consoleFlush(ConsoleScreen& c);
// What puts the terminal back as it was found: whole-screen scrolling, plain
// colours, the cursor below the status line.
std::string consoleResetSequence();
// Flushes, then writes the reset sequence if anything was ever drawn.
void consoleRelease(ConsoleScreen& c);
