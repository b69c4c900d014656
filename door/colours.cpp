/*
 * Turns a door colour number into a console colour pair or an ANSI sequence, through two tables
 * that must keep the same order, and fills a session's colour texts from the second.
 */
#include "door/colours.h"

#include <array>

namespace {

constexpr std::array<LocalColour, kDoorColourCount> kLocal = {{
    {7, 0}, {9, 0}, {10, 0}, {11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0}, {0, 15}, {4, 15},
}};

const std::array<const char*, kDoorColourCount> kAnsi = {
    "\033[0;37;40m", "\033[1;34;40m", "\033[1;32;40m", "\033[1;36;40m", "\033[1;31;40m",
    "\033[1;35;40m", "\033[1;33;40m", "\033[1;37;40m", "\033[1;30;47m", "\033[1;47m\033[0;31m",
};

}  // namespace

// A number outside 0 to 9 makes at throw std::out_of_range; the cast turns a negative one into a
// huge index.
LocalColour localColour(int colour) { return kLocal.at(static_cast<std::size_t>(colour)); }

std::string ansiColourText(int colour) { return kAnsi.at(static_cast<std::size_t>(colour)); }

void buildColourTables(DoorSession& s) {
  for (int c = 0; c < kDoorColourCount; ++c) s.colourTexts[static_cast<std::size_t>(c)] = s.ansiMode ? ansiColourText(c) : "";
  s.echoColourText = s.ansiMode ? ansiColourText(kEchoColour) : "";
}
