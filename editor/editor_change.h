#pragma once
// The one way the editor changes the market: every change is a function that
// reads what it changes fresh and writes it with the typed market operations.

#include <functional>
#include <string>

#include "editor/editor_state.h"
#include "market/market_files.h"

// Runs `change` on the market and then puts "Editor: " + `logText` into the
// sysop log (when the log is switched on and the text is not empty), then tells
// "Written." (colour 2). Today the
// editor holds the market lock for its whole session, so the change runs on
// the open files after their cached counts are read again.
void applyEditorChange(EditorState& e, const std::string& logText, const std::function<void(MarketFiles&)>& change);

// A line of the sysop log written by the editor outside a change (log-ons, wrong passwords).
void logEditorEvent(EditorState& e, const std::string& text);
