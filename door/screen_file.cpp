// Text screens from files (the opening and closing screens) and the continue prompt.

#include <string>

#include "door/door_platform.h"
#include "door/local_screen.h"
#include "door/supervision.h"
#include "door/terminal.h"
#include "platform/file_names.h"
#include "platform/text_file.h"

namespace {

constexpr char kEndOfFile = 26;  // Ctrl-Z: what follows is not text (a DOS end mark, a picture's record)
constexpr int kPromptRow = 22;
constexpr int kKeyColour = 6;

// The cut falls at the first Ctrl-Z, so a file that begins with one gives an empty text and
// showScreenFile then shows only its prompt.
std::string readScreenText(const std::string& name) {
  std::string all = readWholeFile(findPathIgnoringCase(name));
  std::size_t end = all.find(kEndOfFile);
  if (end != std::string::npos) all.resize(end);
  return all;
}

// The console gets the line whatever showsLocally says. For a remote call the carrier is tested
// before each line is sent, so a lost caller ends the call partway through the screen: testCarrier
// throws CallEnded and the remaining lines are dropped.
void showScreenLine(DoorSession& s, const std::string& line) {
  ConsoleScreen& c = localScreen(s);
  consoleRaw(c, line + "\r\n");
  consoleOutputWritten(s);
  if (!s.localMode) {
    testCarrier(s);
    sendToCaller(s, line + "\r\n");
  }
}

}  // namespace

void showScreenFile(DoorSession& s, const std::string& baseName) {
  clearScreen(s);
  std::string text = readScreenText(baseName + (s.ansiMode ? "G" : ""));
  for (const std::string& line : splitLines(text)) showScreenLine(s, line);
  printLine(s, "");
  ConsoleScreen& c = localScreen(s);
  consoleMoveCursor(c, kPromptRow, 1);
  printPart(s, "Press [");
  printPart(s, "Enter", kKeyColour);
  // The prompt's tail is left in outputText and no key is read here, unlike continuePrompt, which
  // goes on to readLine itself.
  s.outputText = "] To Continue...";
}

void continuePrompt(DoorSession& s) {
  printPart(s, "Press [");
  printPart(s, "Enter", kKeyColour);
  s.outputText = "] To Continue...";
  readLine(s);
}
