/*
 * Breaks a listing with an empty line and the page prompt, and returns whether the answer was to
 * stop.
 */
#include "game/listing_pause.h"

#include "door/terminal.h"
#include "game/stock_dialogue.h"

bool pauseListing(GameState& g) {
  printLine(g.session, "");
  pagePrompt(g);
  return stopAnswered(g);
}
