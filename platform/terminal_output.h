#pragma once
// The pieces every console of the programs shares: the write loop and the
// PC text colours' place in the ANSI colour order.

#include <string_view>

// Writes all of `bytes` to `fd`, going on after an interrupted or partial
// write. False, with errno set, when the system takes no more (ENOSPC for a
// write that took nothing).
bool writeWhole(int fd, std::string_view bytes);

// The ANSI colour number (0 ... 7) of PC text colour `colour` (0 ... 15; the
// PC orders blue before red, ANSI red before blue). Bright colours (8 ... 15)
// have the hue of their dark twin.
int ansiHueOfPcColour(int colour);
