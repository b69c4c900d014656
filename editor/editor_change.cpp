#include "editor/editor_change.h"

#include "door/colours.h"
#include "door/door_platform.h"
#include "door/terminal.h"
#include "market/broker_messages.h"

bool applyEditorChange(EditorState& e, const std::string& logText, const EditorChange& change) {
  MarketFiles& m = e.market();
  readCachedCounts(m);
  const std::string refused = change(m);
  if (!refused.empty()) {
    printErrorLine(e.session(), refused + " Nothing was written.");
    return false;
  }
  if (!logText.empty()) logEditorEvent(e, logText);
  // Told only once it is all in the files.
  printLine(e.session(), "Written.", kDoorGreen);
  return true;
}

void logEditorEvent(EditorState& e, const std::string& text) {
  appendLogLine(e.market(), "Editor: " + text, doorClock(e.session()));
}
