#include "game/dialogue/paging.h"

#include "door/terminal.h"

void pagePrompt(GameState& g) {
  DoorSession& s = g.session;
  printPart(s, "More?  [");
  printPart(s, "Y", 6);
  printPart(s, "]es  [");
  printPart(s, "n", 6);
  printPart(s, "]o  [");
  printPart(s, "ns", 6);
  s.outputText = "]Nonstop? ";
  readLine(s);
  upperCaseInput(s);
  printLine(s, "");
}

bool nonstopAnswered(const GameState& g) { return g.session.inputLine == "NS"; }

bool stopAnswered(const GameState& g) { return g.session.inputLine == "N"; }

bool pauseListing(GameState& g) {
  printLine(g.session, "");
  pagePrompt(g);
  return stopAnswered(g);
}
