#include "editor/editor_change.h"

#include "door/colours.h"
#include "door/door_platform.h"
#include "door/terminal.h"
#include "market/broker_messages.h"
#include "market/market_lock.h"
#include "market/market_transaction.h"

bool applyEditorChange(EditorState& e, const std::string& logText, const EditorChange& change) {
  // One transaction: the change and its log line reach the files together, or
  // neither; a refusal writes nothing, whatever the change wrote before it refused.
  const std::string refused = changeMarketUnlessRefused(e.market(), [&](MarketFiles& m) {
    std::string why = change(m);
    if (why.empty() && !logText.empty()) logEditorEvent(e, logText);
    return why;
  });
  if (!refused.empty()) {
    printErrorLine(e.session(), refused + " Nothing was written.");
    return false;
  }
  // Told only once it is all in the files.
  printLine(e.session(), "Written.", kDoorGreen);
  return true;
}

bool applyEditorChangeAlone(EditorState& e, const std::string& logText, const EditorChange& change) {
  bool written = false;
  if (runWithMarketAlone(*e.game.marketLock, [&] { written = applyEditorChange(e, logText, change); })) return written;
  printErrorLine(e.session(), "This change waits until no caller is on the market. Nothing was written.");
  return false;
}

void logEditorEvent(EditorState& e, const std::string& text) {
  appendLogLine(e.market(), "Editor: " + text, doorClock(e.session()));
}
