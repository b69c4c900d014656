// Rows 24 and 25 of the console: who is on, since when, the time, and the sysop's keys.

#include <algorithm>
#include <string>

#include "door/colours.h"
#include "door/door_platform.h"
#include "door/local_screen.h"
#include "door/supervision.h"
#include "door/terminal.h"

namespace {

constexpr int kStatusRow = 24;
constexpr int kKeysRow = 25;
constexpr int kStatusWidth = 79;
constexpr int kNameEndColumn = 66;
constexpr int kStartClockColumn = 68;
constexpr int kClockColumn = 74;
constexpr int kPlainGrey = 7;  // the terminal's own grey on black, for rows given back blank

// Columns below 1 are raised to 1, because a long name can push the computed start of the name
// past the left edge.
void textAt(ConsoleScreen& c, int row, int column, const std::string& text) {
  consoleMoveCursor(c, row, std::max(1, column));
  consoleText(c, text);
}

// Takes the two characters after the first colon, so "14:07:32" gives 7. A text shorter than five
// characters gives -1, which equals no real minute.
int minuteOf(const std::string& clock) { return clock.size() >= 5 ? std::stoi(clock.substr(3, 2)) : -1; }

}  // namespace

// Leaves the cursor at the top left instead of where it was, so this suits a fresh screen;
// refreshClock is the one that can run in the middle of output.
void drawStatusLine(DoorSession& s) {
  ConsoleScreen& c = localScreen(s);
  consoleSetColour(c, kStatusForeground, kStatusBackground);
  textAt(c, kStatusRow, 1, std::string(kStatusWidth, ' '));
  textAt(c, kStatusRow, 2, s.programName + " " + s.versionText);
  std::string speed = s.connectSpeed + (s.ansiMode ? "-G" : "");
  std::string name = s.firstName + " " + s.lastName + " (" + speed + ")";
  // The 3 is one less than the blank, the " (" and the ")" add, so the last character lands on
  // column 66. With names of 5 and 5 letters and the speed "38400-G", the text is 21 long and
  // starts at 66 - 20 = 46.
  int nameColumn = kNameEndColumn - static_cast<int>(s.firstName.size() + s.lastName.size() + speed.size() + 3);
  textAt(c, kStatusRow, nameColumn, name);
  textAt(c, kStatusRow, kStartClockColumn, s.startClock.substr(0, 5));
  textAt(c, kStatusRow, kClockColumn, hourMinuteStamp(doorClock(s)));

  consoleSetColour(c, kStatusKeysForeground, kStatusBackground);
  textAt(c, kKeysRow, 1, std::string(kStatusWidth, ' '));
  textAt(c, kKeysRow, 2, "[F8]=Return to the BBS");
  textAt(c, kKeysRow, 27, "[F9]=Display ON/OFF");
  textAt(c, kKeysRow, 49, "[F10]=Chat ON");
  textAt(c, kKeysRow, 65, "[Esc]=Chat OFF");

  // Scrolling stops at row 23, so ordinary output cannot push the two status rows away.
  consoleSetScrollRegion(c, 1, kStatusRow - 1);
  consoleMoveCursor(c, 1, 1);
  applyColour(s);
}

void clearStatusLine(DoorSession& s) {
  ConsoleScreen& c = localScreen(s);
  // Read before the grey is set, since the screen's record is the source for putting the old
  // colours back.
  const int foreground = c.foreground, background = c.background;
  consoleSaveCursor(c);
  consoleSetColour(c, kPlainGrey, 0);
  textAt(c, kStatusRow, 1, std::string(kStatusWidth, ' '));
  textAt(c, kKeysRow, 1, std::string(kStatusWidth, ' '));
  consoleRestoreCursor(c);
  consoleSetColour(c, foreground, background);
}

void refreshClock(DoorSession& s, ClockRefresh when) {
  if (!showsLocally(s)) return;
  ClockReading now = doorClock(s);
  // Ticks come far more often than minutes change, so most calls end here; an empty
  // lastClockMinute forces the first drawing.
  if (!s.lastClockMinute.empty() && minuteOf(s.lastClockMinute) == now.minute) return;
  ConsoleScreen& c = localScreen(s);
  int foreground = c.foreground, background = c.background;
  // Cursor positioning reaches row 24 without widening the scrolling region.
  consoleSaveCursor(c);
  consoleSetColour(c, kStatusForeground, kStatusBackground);
  textAt(c, kStatusRow, kClockColumn, hourMinuteStamp(now));
  s.lastClockMinute = clockText(now);
  consoleRestoreCursor(c);
  // In the middle of a print the exact console colours come back, so the rest of the text matches
  // its start. On a tick the session's colour is applied afresh, with the echo colour pending if
  // the caller is typing.
  if (when == ClockRefresh::insidePrint) {
    consoleSetColour(c, foreground, background);
  } else {
    if (s.inInput) s.pendingColour = kEchoColour;
    applyColour(s);
  }
}
