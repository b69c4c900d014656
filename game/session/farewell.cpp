// The end of every orderly call.

#include "door/terminal.h"
#include "game/session/command_loop.h"
#include "door/door_platform.h"

namespace {

void showPresentationScreen(DoorSession& s) {
  clearScreen(s);
  printLine(s, "");
  printCentred(s, "A Presentation Of");
  printCentred(s, s.bbsName, 6);
  printLine(s, "");
  printCentred(s, "$$$  The Quarn  Street  Jorvo  $$$", 3);
  printCentred(s, "Version " + s.versionText, 4);
  printLine(s, "");
  printCentred(s, "A Stock Market");
  printCentred(s, "Simulation");
  for (int i = 0; i < 3; ++i) printLine(s, "");
}

}  // namespace

void farewell(DoorSession& s) {
  if (s.presentationAtExit) showPresentationScreen(s);
  printLine(s, "");
  printPart(s, "Thanks For Playing The ", 2);
  printPart(s, "Quarn Street ", 3);
  printPart(s, "Jorvo ", 1);
  printPart(s, ", ");
  printPart(s, s.firstName + " . . . ", 6);
  // The return to the BBS times its pause from here.
  s.startSeconds = doorSeconds(s);
  returnToBbs(s);
}
