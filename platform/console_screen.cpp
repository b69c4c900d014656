/*
 * Turns code page 437 text, colours, cursor moves and a scroll region into terminal sequences,
 * gathered in a buffer that goes out at a flush. Setting a colour or region only records the wish;
 * the drawing calls write it out, measured against what the terminal was last told. Steps that may
 * change the terminal's colours behind this record clear the shown colour. Release sends what is
 * left, resets a terminal that was drawn on and forgets the shown state.
 */
#include "platform/console_screen.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/cp437.h"
#include "platform/terminal_mode.h"
#include "platform/terminal_output.h"

namespace {

bool live(const ConsoleScreen& c) { return c.attached && (c.fd >= 0 || c.sink); }

void applyRegion(ConsoleScreen& c) {
  // Sent only on a change, because setting the region also moves the cursor to the home position,
  // and text would then land in the wrong place.
  if (c.regionTop == c.shownRegionTop && c.regionBottom == c.shownRegionBottom) return;
  if (c.regionTop == 1 && c.regionBottom == kConsoleRows) {
    c.buffer += "\033[r";
  } else {
    c.buffer += "\033[" + std::to_string(c.regionTop) + ";" + std::to_string(c.regionBottom) + "r";
  }
  c.shownRegionTop = c.regionTop;
  c.shownRegionBottom = c.regionBottom;
}

void applyColour(ConsoleScreen& c) {
  c.buffer += colourChange(c.shownColour, ColourForm::brightCodes, c.foreground, c.background);
}

void append(ConsoleScreen& c, std::string_view text) {
  c.drawnOn = true;
  if (c.utf8) {
    c.buffer += cp437ToUtf8(text);
  } else {
    c.buffer.append(text);
  }
}

}  // namespace

bool localeIsUtf8() {
  // The first variable that is set and not empty decides: LC_ALL=C gives false even when LANG is
  // en_US.UTF-8.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string v = value;
    for (char& ch : v) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return v.find("utf-8") != std::string::npos || v.find("utf8") != std::string::npos;
  }
  return false;
}

void consoleSetColour(ConsoleScreen& c, int foreground, int background) {
  // Only the low four bits count, so 17 becomes 1.
  c.foreground = foreground & 15;
  c.background = background & 15;
}

void consoleSetScrollRegion(ConsoleScreen& c, int top, int bottom) {
  c.regionTop = top;
  c.regionBottom = bottom;
}

std::string withHarmlessControls(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    unsigned char b = static_cast<unsigned char>(ch);
    // Escape turns into a question mark, so shown text cannot start a control sequence; tab and
    // bell turn too. Bytes above 127 stay, being characters in code page 437.
    if ((b < 32 && b != '\r' && b != '\n' && b != '\f' && b != '\b') || b == 127) ch = '?';
  }
  return out;
}

void consoleText(ConsoleScreen& c, std::string_view shownText) {
  if (!live(c) || shownText.empty()) return;
  const std::string harmless = withHarmlessControls(shownText);
  std::string_view text = harmless;
  applyRegion(c);
  applyColour(c);
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A form feed clears the screen in the middle of a text: "ab\fcd" writes ab, clears, homes the
    // cursor, then writes cd.
    if (text[i] != '\f') continue;
    append(c, text.substr(start, i - start));
    c.buffer += "\033[2J\033[H";
    start = i + 1;
  }
  append(c, text.substr(start));
}

void consoleRaw(ConsoleScreen& c, std::string_view bytes) {
  if (!live(c)) return;
  applyRegion(c);
  append(c, bytes);
  // These bytes skip the control filter and may hold colour sequences of their own, so the
  // remembered colour no longer counts.
  c.shownColour = {};
}

void consoleMoveCursor(ConsoleScreen& c, int row, int column) {
  if (!live(c)) return;
  applyRegion(c);
  c.drawnOn = true;
  c.buffer += "\033[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

void consoleClear(ConsoleScreen& c) {
  if (!live(c)) return;
  applyRegion(c);
  applyColour(c);
  c.drawnOn = true;
  c.buffer += "\033[2J\033[H";
}

void consoleSaveCursor(ConsoleScreen& c) {
  if (!live(c)) return;
  c.buffer += "\0337";
}

void consoleRestoreCursor(ConsoleScreen& c) {
  if (!live(c)) return;
  c.buffer += "\0338";
  c.shownColour = {};  // the restore brings back the saved colours too
}

void consoleFlush(ConsoleScreen& c) {
  if (c.buffer.empty()) return;
  if (!live(c)) {
    // Output gathered for a screen that is no longer live is dropped, so it cannot turn up after a
    // later attach.
    c.buffer.clear();
    return;
  }
  // Handed over before the write, so the reset is in place by the time the drawing reaches the
  // terminal. A screen with only a sink hands over none.
  if (c.drawnOn && c.fd >= 0) setConsoleResetBytes(c.fd, consoleResetSequence());
  if (c.sink) {
    c.sink(c.buffer);
  } else {
    (void)writeWhole(c.fd, c.buffer);  // a console that went away takes no more output
  }
  c.buffer.clear();
}

std::string consoleResetSequence() { return "\033[r\033[0m\033[25;1H\r\n"; }

void consoleRelease(ConsoleScreen& c) {
  // This leaves the buffer empty, so the assignment below overwrites no waiting output.
  consoleFlush(c);
  if (c.drawnOn && live(c)) {
    c.buffer = consoleResetSequence();
    // Cleared before the second flush so that it does not hand over the reset bytes again, and so
    // that a repeated release sends no second reset.
    c.drawnOn = false;
    consoleFlush(c);
  }
  clearConsoleResetBytes();
  c.shownColour = {};
  // No real region has these bounds, so the next drawing sends its region afresh.
  c.shownRegionTop = c.shownRegionBottom = -1;
}
