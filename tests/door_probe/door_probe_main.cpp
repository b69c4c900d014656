// A tiny game on the door framework, for the framework's whole-program tests:
// it prints a line, then takes command words and lines and says what it got.

#include <cstdlib>
#include <string>

#include "door/door_platform.h"
#include "door/start_up.h"
#include "door/terminal.h"
#include "platform/failure.h"

namespace {

void probeFarewell(DoorSession& s) {
  printLine(s, "");
  printPart(s, "Thanks For Probing, ", 2);
  printPart(s, s.firstName + " . . . ", 6);
  s.startSeconds = doorSeconds(s);
  returnToBbs(s);
}

// Q quits, L reads a line, S shows the screen QXOPEN, C clears the screen,
// E prints an alert, F fails; anything else is echoed.
void probeGame(DoorSession& s) {
  s.farewell = probeFarewell;
  printLine(s, "Probe ready", 2);
  for (;;) {
    printPart(s, "Command [");
    printPart(s, "Q", 6);
    s.outputText = "]? ";
    readCommandWord(s);
    std::string word = s.commandWord;
    printLine(s, "word=" + word);
    if (word == "Q") probeFarewell(s);
    if (word == "L") {
      s.outputText = "Line? ";
      readLine(s);
      printLine(s, "line=" + s.inputLine, 7);
    } else if (word == "S") {
      showScreenFile(s, "QXOPEN");
      readCommandWord(s);
    } else if (word == "C") {
      clearScreen(s);
    } else if (word == "E") {
      printErrorLine(s, "Alert!");
    } else if (word == "F") {
      throwFailure(kFailBadFileMode, "probe failure", 7);
    }
  }
}

// QX_PROBE_LINE_HANDLE names a descriptor handed over as the caller's line,
// as a BBS does for a socket door.
void probeStart(DoorSession& s, const std::string& commandLine) {
  s.lineHandle = std::atoi(std::getenv("QX_PROBE_LINE_HANDLE"));
  startDoor(s, commandLine);
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QX_PROBE_LINE_HANDLE") != nullptr) return runDoor(argc, argv, probeStart, probeGame, probeFarewell);
  return runDoor(argc, argv, probeGame, probeFarewell);
}
