/*
 * Finishes a yes/no question and reads the reply as a command word, with anything but Y counting
 * as no.
 */
#include "game/dialogue/yes_no_question.h"

#include "door/colours.h"
#include "door/terminal.h"

void leaveYesNoKeys(DoorSession& s) {
  printPart(s, "y", kDoorYellow);
  printPart(s, "/");
  printPart(s, "N", kDoorYellow);
  s.outputText = "]? ";
}

bool answeredYes(GameState& g) {
  DoorSession& s = g.session;
  leaveYesNoKeys(s);
  readCommandWord(s);
  if (s.commandWord == "Y") return true;
  // A no breaks off what the caller was doing, so commands typed ahead for it must not reach the
  // next prompt.
  s.typeAhead.clear();
  return false;
}
