/*
 * Asks whether a long listing should go on and interprets the answer. pagePrompt leaves the reply
 * upper-cased in inputLine, and the two tests compare that line exactly, so they hold only until
 * the next input. An empty line, Y or anything else unknown continues with the next page.
 */
#include "game/dialogue/paging.h"

#include "door/colours.h"
#include "door/terminal.h"
#include "game/dialogue/screen_pieces.h"

void pagePrompt(GameState& g) {
  DoorSession& s = g.session;
  leavePrompt(s, {{"More?  [", kDoorGrey},
                  {"Y", kDoorYellow},
                  {"]es  [", kDoorGrey},
                  {"n", kDoorYellow},
                  {"]o  [", kDoorGrey},
                  {"ns", kDoorYellow},
                  {"]Nonstop? ", kDoorGrey}});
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
