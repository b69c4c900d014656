#pragma once
// The one way the editor changes the market: every change is a function that
// reads what it changes fresh and writes it with the typed market operations.

#include <functional>
#include <string>

#include "editor/editor_state.h"
#include "market/market_files.h"

// One change: reads what it changes fresh, checks again what the dialogue
// checked, and writes it; returns "" when it wrote, or why it wrote nothing.
using EditorChange = std::function<std::string(MarketFiles&)>;

// Runs `change` on the market; when it wrote, puts "Editor: " + `logText`
// into the sysop log (when the log is switched on and the text is not empty)
// and then tells "Written." (colour 2); when it did not, alerts why. The
// change and its log line are one market transaction, on the files read
// fresh, committed before "Written." is shown. True when written.
bool applyEditorChange(EditorState& e, const std::string& logText, const EditorChange& change);

// As applyEditorChange, for a change that a call in the middle of a trade must
// not meet (the records it holds renumbered or its trader gone): done only while
// no caller is on the market; otherwise alerts so and writes nothing.
bool applyEditorChangeAlone(EditorState& e, const std::string& logText, const EditorChange& change);

// A line of the sysop log written by the editor outside a change (log-ons, wrong passwords).
void logEditorEvent(EditorState& e, const std::string& text);
