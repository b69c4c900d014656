#pragma once
// The door's ten colour numbers: a foreground/background pair on the
// console and, in ANSI mode, an escape sequence for the caller.

#include <string>

#include "door/door_session.h"

struct LocalColour {
  int foreground;
  int background;
};

constexpr int kDoorColourCount = 10;

// The colour numbers by their look on an ANSI screen, for the prints of the game.
constexpr int kDoorGrey = 0;  // the default colour
constexpr int kDoorBlue = 1;
constexpr int kDoorGreen = 2;
constexpr int kDoorCyan = 3;
constexpr int kDoorRed = 4;
constexpr int kDoorMagenta = 5;
constexpr int kDoorYellow = 6;
constexpr int kDoorWhite = 7;
constexpr int kDoorBlackOnWhite = 8;
constexpr int kDoorRedOnWhite = 9;
LocalColour localColour(int colour);
std::string ansiColourText(int colour);

constexpr int kEchoColour = 3;  // what the caller types is shown in this colour
constexpr int kStatusForeground = 15;
constexpr int kStatusKeysForeground = 14;
constexpr int kStatusBackground = 1;

// Fills colourTexts and echoColourText for ansiMode (all empty when it is off).
void buildColourTables(DoorSession& s);
