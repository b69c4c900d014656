// Printing: the caller gets the colour prefix and the text in one send, the
// console the text in the local colour pair.

#include <string>
#include <utility>

#include "door/colours.h"
#include "door/door_platform.h"
#include "door/local_screen.h"
#include "door/supervision.h"
#include "door/sysop_keys.h"
#include "door/terminal.h"

namespace {

constexpr int kAlertColour = kDoorMagenta;
constexpr char kBell = 7;
constexpr int kScreenWidth = 80;
constexpr char kFormFeed = 12;
// Erase the screen, cursor home: xterm-type terminals take a form feed as a
// line feed. It follows the form feed, so a terminal that clears on the form
// feed is left exactly as before (cleared, cursor home) and the CR LF after
// both puts every terminal's cursor on row 2.
constexpr std::string_view kAnsiClear = "\033[2J\033[H";

// `callerOnly` follows the text on the caller's line alone.
void print(DoorSession& s, bool endLine, std::string_view callerOnly = {}) {
  applyColour(s);
  refreshClock(s, ClockRefresh::insidePrint);
  if (!s.localMode) {
    sendToCaller(s, s.colourPrefix + s.outputText + std::string(callerOnly) + (endLine ? "\r\n" : ""));
  }
  ConsoleScreen& c = localScreen(s);
  if (showsLocally(s)) consoleText(c, s.outputText + (endLine ? "\r\n" : ""));
  s.outputText.clear();
  s.colourPrefix.clear();
  consoleOutputWritten(s);
  takeSysopKeysBetweenSteps(s);
}

}  // namespace

ConsoleScreen& localScreen(DoorSession& s) { return platformOf(s).console; }

bool showsLocally(const DoorSession& s) { return s.displayOn || s.localMode; }

void consoleOnlyLine(DoorSession& s, std::string_view text) {
  ConsoleScreen& c = localScreen(s);
  consoleText(c, std::string(text) + "\r\n");
  consoleOutputWritten(s);
}

void applyColour(DoorSession& s) {
  int colour = s.pendingColour;
  s.pendingColour = 0;
  if (colour < 0 || colour >= kDoorColourCount) return;
  LocalColour local = localColour(colour);
  consoleSetColour(localScreen(s), local.foreground, local.background);
  s.colourPrefix += s.colourTexts[static_cast<std::size_t>(colour)];
}

void printPart(DoorSession& s) { print(s, false); }
void printLine(DoorSession& s) { print(s, true); }

void printPart(DoorSession& s, const std::string& text, int colour) {
  s.outputText += text;
  s.pendingColour = colour;
  printPart(s);
}

void printLine(DoorSession& s, const std::string& text, int colour) {
  s.outputText += text;
  s.pendingColour = colour;
  printLine(s);
}

void printRepeated(DoorSession& s, const std::string& text, int count, int colour) {
  if (count <= 0) return;
  printPart(s, text, colour);
  if (count == 1) return;
  // Each further piece carries its colour for the caller; the console is in that colour already.
  s.pendingColour = colour;
  applyColour(s);
  const std::string piece = std::exchange(s.colourPrefix, std::string()) + text;
  const auto repeated = [count](const std::string& one) {
    std::string all;
    all.reserve(one.size() * static_cast<std::size_t>(count - 1));
    for (int k = 1; k < count; ++k) all += one;
    return all;
  };
  refreshClock(s, ClockRefresh::insidePrint);
  if (!s.localMode) sendToCaller(s, repeated(piece));
  if (showsLocally(s)) consoleText(localScreen(s), repeated(text));
  consoleOutputWritten(s);
  takeSysopKeysBetweenSteps(s);
}

void clearScreen(DoorSession& s) {
  consoleSetScrollRegion(localScreen(s), 1, kConsoleRows);
  s.outputText.assign(1, kFormFeed);
  print(s, true, s.ansiMode ? kAnsiClear : std::string_view());
  if (showsLocally(s)) drawStatusLine(s);
}

void printCentred(DoorSession& s) {
  std::size_t length = s.outputText.size();
  if (length < kScreenWidth) s.outputText.insert(0, (kScreenWidth - length) / 2, ' ');
  printLine(s);
}

void printCentred(DoorSession& s, const std::string& text, int colour) {
  s.outputText += text;
  s.pendingColour = colour;
  printCentred(s);
}

void printErrorLine(DoorSession& s) {
  s.pendingColour = kAlertColour;
  s.colourPrefix += kBell;
  printLine(s);
  s.typeAhead.clear();
  printLine(s, "");
}

void printErrorLine(DoorSession& s, const std::string& text) {
  s.outputText += text;
  printErrorLine(s);
}
