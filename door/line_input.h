#pragma once
// The pieces of the line input that the chat shares.

#include <optional>

#include "door/door_session.h"

constexpr char kCarriageReturn = 13;

// Shows a waiting warning on an empty line, then handles currentChar (if any).
void pollLine(DoorSession& s);
// Echoes, edits and stores currentChar.
void handleChar(DoorSession& s);
void deleteChar(DoorSession& s);
// The next key the sysop typed; the sysop keys F8, F9 and F10 are acted on
// here and not returned. Never waits.
std::optional<unsigned char> nextLocalKey(DoorSession& s);
// Enter as CR, CR LF, CR NUL or LF is one CR: -1 for the byte to drop.
int settleEnter(bool& afterCarriageReturn, int byte);
