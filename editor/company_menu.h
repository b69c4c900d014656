#pragma once
// The editor's companies menu: list, show, change name, symbol or price, list a new company, delist one.

#include "editor/editor_state.h"

void companyMenu(EditorState& e);
