#pragma once
// The pieces every console of the programs shares: the write loop, the PC
// text colours' place in the ANSI colour order, and the one writer of colour
// sequences, which sends a colour only when the terminal does not show it yet.

#include <string>
#include <string_view>

// Writes all of `bytes` to `fd`, going on after an interrupted or partial
// write. False, with errno set, when the system takes no more (ENOSPC for a
// write that took nothing).
bool writeWhole(int fd, std::string_view bytes);

// The ANSI colour number (0 ... 7) of PC text colour `colour` (0 ... 15; the
// PC orders blue before red, ANSI red before blue). Bright colours (8 ... 15)
// have the hue of their dark twin.
int ansiHueOfPcColour(int colour);

// How a console spells a pair of PC text colours (0 ... 15 each).
enum class ColourForm {
  // The door's console: ESC "[0;" foreground 30 ... 37 (bright 90 ... 97) ";"
  // background 40 ... 47 (bright 100 ... 107) "m".
  brightCodes,
  // Maintenance and setup: ESC "[0;3h;40m", bright ESC "[1;3h;40m"; the
  // background is always black.
  boldOnBlack,
};

std::string colourSequence(ColourForm form, int foreground, int background);

// The colour pair a terminal shows; -1 when unknown (nothing sent yet, or raw
// bytes or a cursor restore since).
struct ShownColour {
  int foreground = -1;
  int background = -1;
};

// The sequence that brings a terminal showing `shown` to the pair, empty when
// it shows that pair already; `shown` then holds the pair.
std::string colourChange(ShownColour& shown, ColourForm form, int foreground, int background);
