/*
 * Ends a call: shows the presentation screen if the session asks for it, thanks the caller by
 * first name and hands over to returnToBbs. Code placed after a call to farewell would not run, so
 * any last work has to come before it.
 */
#include "game/session/farewell.h"

#include "door/colours.h"
#include "door/door_platform.h"
#include "door/terminal.h"
#include "game/dialogue/screen_pieces.h"

namespace {

void showPresentationScreen(DoorSession& s) {
  clearScreen(s);
  printLine(s, "");
  printCentred(s, "A Presentation Of");
  printCentred(s, s.bbsName, kDoorYellow);
  printLine(s, "");
  printCentred(s, "$$$  The Quarn  Street  Jorvo  $$$", kDoorCyan);
  printCentred(s, "Version " + s.versionText, kDoorRed);
  printLine(s, "");
  printCentred(s, "A Stock Market");
  printCentred(s, "Simulation");
  for (int i = 0; i < 3; ++i) printLine(s, "");
}

}  // namespace

void farewell(DoorSession& s) {
  if (s.presentationAtExit) showPresentationScreen(s);
  printLine(s, "");
  printPart(s, "Thanks For Playing The ", kDoorGreen);
  printGameName(s);
  printPart(s, ", ");
  printPart(s, s.firstName + " . . . ", kDoorYellow);
  // The return to the BBS times its pause from here.
  s.startSeconds = doorSeconds(s);
  // farewell is declared [[noreturn]] and relies on this call not coming back.
  returnToBbs(s);
}
