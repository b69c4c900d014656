#include "editor/editor_change.h"

#include "door/door_platform.h"
#include "door/terminal.h"
#include "market/broker_messages.h"

void applyEditorChange(EditorState& e, const std::string& logText, const std::function<void(MarketFiles&)>& change) {
  MarketFiles& m = e.market();
  readCachedCounts(m);
  change(m);
  if (!logText.empty()) logEditorEvent(e, logText);
  // Told only once it is all in the files.
  printLine(e.session(), "Written.", 2);
}

void logEditorEvent(EditorState& e, const std::string& text) {
  appendLogLine(e.market(), "Editor: " + text, doorClock(e.session()));
}
