#pragma once
// The editor's main menu.

#include "editor/editor_state.h"

void editorMainMenu(EditorState& e);
