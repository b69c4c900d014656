#include "game/dialogue/screen_pieces.h"

std::string joinedText(const Pieces& pieces) {
  std::string text;
  for (const Piece& p : pieces) text += p.text;
  return text;
}

std::string rightAligned(const std::string& text, int width) {
  std::string padded = std::string(width, ' ') + text;
  return padded.substr(padded.size() - width);
}
