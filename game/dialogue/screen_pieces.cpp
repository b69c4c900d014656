#include "game/dialogue/screen_pieces.h"

#include "door/terminal.h"

std::string joinedText(const Pieces& pieces) {
  std::string text;
  for (const Piece& p : pieces) text += p.text;
  return text;
}

std::string rightAligned(const std::string& text, int width) {
  std::string padded = std::string(width, ' ') + text;
  return padded.substr(padded.size() - width);
}

void printPieces(DoorSession& s, const Pieces& pieces) {
  if (pieces.empty()) {
    printLine(s, "");
    return;
  }
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) printPart(s, pieces[i].text, pieces[i].colour);
  printLine(s, pieces.back().text, pieces.back().colour);
}
