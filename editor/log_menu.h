#pragma once
// The editor's logs menu: the sysop log newest first, clearing it, and the news ring.

#include "editor/editor_state.h"

void logMenu(EditorState& e);
