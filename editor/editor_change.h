#pragma once
// The one way the editor changes the market: every change is a function that
// reads what it changes fresh and writes it with the typed market operations.

#include <functional>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "market/market.h"

// One change: reads what it changes fresh, checks again what the dialogue
// checked, and writes it; returns "" when it wrote, or why it wrote nothing.
using EditorChange = std::function<std::string(Market&)>;

// Runs `change` on the market; when it wrote, puts `logText` into the sysop
// log as logEditorEvent does (when the log is switched on and the text is not
// empty) and then tells "Written." (colour 2); when it did not, alerts why. The
// change and its log lines are one market transaction, on the files read
// fresh, committed before "Written." is shown. `logText` is read after the
// change ran, so a change may put into it the values it found. True when written.
bool applyEditorChange(EditorState& e, const std::string& logText, const EditorChange& change);

// As applyEditorChange, for a change that a call in the middle of a trade must
// not meet (the records it holds renumbered or its trader gone): done only while
// no caller is on the market; otherwise alerts so and writes nothing.
bool applyEditorChangeAlone(EditorState& e, const std::string& logText, const EditorChange& change);

// For a change made only while no caller is on the market, asked when it is
// chosen: true when no other caller is on now; otherwise says that the change
// waits, so the sysop is not taken through its questions for nothing.
bool marketFreeForChange(EditorState& e);

// "Editor: " + `text` as lines of the sysop log: as many words as fit a line
// behind its date and time, the rest on lines that begin "Editor:   ", so
// nothing of the text is cut off.
std::vector<std::string> editorLogLines(const std::string& text);
// Those lines into the sysop log: inside a change they are part of it; outside
// one (log-ons, wrong passwords) they are a change of the log alone.
void logEditorEvent(EditorState& e, const std::string& text);
