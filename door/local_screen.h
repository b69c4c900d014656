#pragma once
// The sysop's console as the door writes to it.

#include <string_view>

#include "door/door_session.h"

struct ConsoleScreen;
ConsoleScreen& localScreen(DoorSession& s);
// True when ordinary output is mirrored on the console.
bool showsLocally(const DoorSession& s);
// `text` and a line end on the console only, whatever the display setting.
void consoleOnlyLine(DoorSession& s, std::string_view text);
