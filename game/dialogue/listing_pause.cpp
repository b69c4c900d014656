/*
 * Closes a page with an empty line and the prompt, then tests the answer at once, while it is
 * still the last line read.
 */
#include "game/dialogue/listing_pause.h"

#include "door/terminal.h"
#include "game/trading/stock_dialogue.h"

bool pauseListing(GameState& g) {
  printLine(g.session, "");
  pagePrompt(g);
  return stopAnswered(g);
}
