/*
 * Builds and prints screen lines made of coloured pieces. printPieces finishes the line, while
 * leavePrompt holds back the last piece for the input routine to show.
 */
#include "game/dialogue/screen_pieces.h"

#include "door/number_text.h"
#include "door/terminal.h"

void printGameName(DoorSession& s, int firstColour, int secondColour) {
  printPart(s, "Quarn Street ", firstColour);
  printPart(s, "Jorvo ", secondColour);
}

std::string joinedText(const Pieces& pieces) {
  std::string text;
  for (const Piece& p : pieces) text += p.text;
  return text;
}

std::string rightAligned(const std::string& text, int width) {
  // Width 5 turns "42" into three blanks and "42". Text longer than the width loses its left end:
  // "123456" becomes "23456".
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

void leavePrompt(DoorSession& s, const Pieces& pieces) {
  // Writing i + 1 < size() instead of size() - 1 keeps an empty list from wrapping around the
  // unsigned size.
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) printPart(s, pieces[i].text, pieces[i].colour);
  if (!pieces.empty()) {
    // Appended to outputText, so text already waiting there stays in front of the prompt.
    s.outputText += pieces.back().text;
    s.pendingColour = pieces.back().colour;
  }
}

std::string bareNumberText(float value) {
  std::string text = numberText(value);
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  return text;
}
