#pragma once
// The editor's traders menu: list, find, show, change cash, reset, delete, send a broker message.

#include "editor/editor_state.h"

void traderMenu(EditorState& e);
