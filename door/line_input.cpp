// Reading a line: keys from the sysop's keyboard and the caller's line, echo
// in the input colour, backspace, and the 254-character limit.

#include "door/line_input.h"

#include <string>

#include "door/door_platform.h"
#include "door/key_wait.h"
#include "door/local_screen.h"
#include "door/supervision.h"
#include "door/sysop_keys.h"
#include "door/terminal.h"

namespace {

constexpr std::size_t kLongestLine = 254;
constexpr int kInputColour = 3;

void noteKey(DoorSession& s) { s.lastKeySeconds = doorSeconds(s); }

// handleChar empties currentChar after storing a character and leaves a CR in it for Enter or a
// full line, so this is what stops the reading loop.
bool lineEnded(const DoorSession& s) { return s.currentChar.size() == 1 && s.currentChar[0] == kCarriageReturn; }

void readKeysUntilEnter(DoorSession& s) {
  if (!s.localMode) s.chatKeyActive = true;
  do {
    s.currentChar = std::string(1, static_cast<char>(waitForKey(s).byte));
    pollLine(s);
  } while (!lineEnded(s));
}

}  // namespace

// Makes one Enter of CR, LF or CR LF: CR LF gives 13 and then -1, a lone LF gives 13. A NUL
// returns before the flag changes, so in CR NUL LF the LF is still swallowed.
int settleEnter(bool& afterCarriageReturn, int byte) {
  if (byte == 0) return 0;  // CR NUL: the NUL is an ignored control character
  bool after = afterCarriageReturn;
  afterCarriageReturn = byte == kCarriageReturn;
  if (byte != '\n') return byte;
  return after ? -1 : kCarriageReturn;
}

void pollLine(DoorSession& s) {
  // Shown only while the line is empty, so that a warning does not break into text being typed.
  if (s.inputLine.empty() && s.warningPending) showPendingWarning(s);
  if (!s.currentChar.empty()) handleChar(s);
}

void handleChar(DoorSession& s) {
  unsigned char c = static_cast<unsigned char>(s.currentChar[0]);
  if (c == 8 || c == 127) {
    deleteChar(s);
    return;
  }
  // Dropped characters return before noteKey, so they do not count as activity.
  if ((c < 32 && c != kCarriageReturn) || c > 127) return;
  noteKey(s);
  const char shown = s.maskedInput && c != kCarriageReturn ? '*' : static_cast<char>(c);
  if (!s.localMode) {
    testCarrier(s);
    std::string echo = s.echoColourText + shown;
    if (s.chatMode && c == kCarriageReturn) echo += '\n';
    sendToCaller(s, echo);
  }
  if (showsLocally(s)) {
    ConsoleScreen& screen = localScreen(s);
    consoleText(screen, c == kCarriageReturn ? std::string("\r\n") : std::string(1, shown));
  }
  if (c == kCarriageReturn) return;
  // With 254 characters stored, the next is not added. A CR takes its place and ends the line as
  // Enter would; lineCutAtLimit tells the two apart.
  if (s.inputLine.size() >= kLongestLine) {
    s.currentChar = std::string(1, kCarriageReturn);
    s.lineCutAtLimit = true;
    printLine(s, "");
    return;
  }
  // In chat the character stays in currentChar and inputLine is left alone.
  if (!s.chatMode) {
    s.inputLine += static_cast<char>(c);
    s.currentChar.clear();
  }
}

void deleteChar(DoorSession& s) {
  if (!s.chatMode) {
    if (s.inputLine.empty()) return;
    s.inputLine.pop_back();
  }
  if (showsLocally(s)) {
    ConsoleScreen& screen = localScreen(s);
    consoleText(screen, "\b \b");
  }
  if (!s.localMode) {
    testCarrier(s);
    sendToCaller(s, "\b \b");
  }
  noteKey(s);
}

void readLine(DoorSession& s) {
  s.typeAhead.clear();
  s.inputLine.clear();
  s.currentChar.clear();
  s.lineCutAtLimit = false;
  printPart(s);
  s.pendingColour = kInputColour;
  applyColour(s);
  s.inInput = true;
  noteKey(s);
  readKeysUntilEnter(s);
  s.inInput = false;
  if (!s.localMode) {
    sendToCaller(s, "\r\n");
    s.outputText.clear();
    s.colourPrefix.clear();
  }
  // A warning that came up in the middle of the line was held back by pollLine and is shown now.
  showPendingWarning(s);
}
