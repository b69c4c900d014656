#pragma once
// A screen line as the pieces it is printed in: each piece is one print in
// one colour, so the caller's line gets one colour sequence per piece. Rows
// are built as pieces by pure functions and printed in one place.

#include <string>
#include <vector>

#include "door/colours.h"
#include "door/door_session.h"

struct Piece {
  std::string text;
  int colour = 0;
};
using Pieces = std::vector<Piece>;

// Prints the pieces in order; the last one ends the line (an empty list prints an empty line).
void printPieces(DoorSession& s, const Pieces& pieces);
// The line's text without colours.
std::string joinedText(const Pieces& pieces);

// Prints every piece but the last and leaves the last (text and colour) as
// the prompt of the input that follows.
void leavePrompt(DoorSession& s, const Pieces& pieces);

// The game's name as the titles print it, line left open: "Quarn Street " then
// "Jorvo ", each in its own colour (cyan and blue on most screens).
void printGameName(DoorSession& s, int firstColour = kDoorCyan, int secondColour = kDoorBlue);

// The rightmost `width` characters of `width` blanks followed by `text`.
std::string rightAligned(const std::string& text, int width);
// numberText without its leading blank (a minus sign stays).
std::string bareNumberText(float value);
