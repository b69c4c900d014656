/*
 * Lists the news lines page by page under a title that carries the date and a page number. The
 * lines are shown in the order readNewsLines returns them, and an N at a page prompt ends the
 * listing.
 */
#include "game/info/news.h"

#include "door/colours.h"
#include "door/door_platform.h"
#include "door/number_text.h"
#include "door/terminal.h"
#include "game/dialogue/paging.h"
#include "game/dialogue/screen_pieces.h"
#include "market/news_ring.h"

namespace {

void printTitle(DoorSession& s, int page) {
  printPart(s, "The ");
  printGameName(s, kDoorWhite, kDoorCyan);
  printPart(s, "Financial News ", kDoorRed);
  printLine(s, "for " + fullDateText(doorClock(s)) + " Page" + numberText(static_cast<float>(page)));
}

}  // namespace

PromptEntry newsCommand(GameState& g) {
  DoorSession& s = g.session;
  int page = 1;
  printTitle(s, page);
  PageCounter counter{4, 23, 4};
  for (const std::string& line : readNewsLines()) {
    printLine(s, "  " + line);
    if (counter.countLine() && !nonstopAnswered(g)) {
      if (pauseListing(g)) return PromptEntry::commandPrompt;
      counter.restart();
      // The number goes up before printing, so the second page is headed 2.
      printTitle(s, ++page);
    }
  }
  return PromptEntry::commandPrompt;
}
