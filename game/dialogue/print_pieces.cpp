/*
 * Prints a row piece by piece in its colours, ending the line with the last piece; an empty row
 * still produces an empty line.
 */
#include "door/terminal.h"
#include "game/dialogue/screen_pieces.h"

void printPieces(DoorSession& s, const Pieces& pieces) {
  if (pieces.empty()) {
    printLine(s, "");
    return;
  }
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) printPart(s, pieces[i].text, pieces[i].colour);
  printLine(s, pieces.back().text, pieces.back().colour);
}
