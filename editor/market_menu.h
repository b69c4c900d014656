#pragma once
// The editor's market menu: the header and index, the prime rate, the sysop
// log switch, the editor password and a news line.

#include "editor/editor_state.h"

void marketMenu(EditorState& e);
