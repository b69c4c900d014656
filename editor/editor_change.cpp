#include "editor/editor_change.h"

#include <algorithm>
#include <string_view>

#include "door/colours.h"
#include "door/door_platform.h"
#include "door/terminal.h"
#include "market/broker_messages.h"
#include "market/market_lock.h"
#include "market/market_transaction.h"

namespace {

// A log line is "mm-dd at hh:mm - " and the text, in the line's 72 characters.
constexpr std::size_t kLogTextRoom = kLineTextLength - std::string_view("mm-dd at hh:mm - ").size();
constexpr std::string_view kFirstPrefix = "Editor: ";
constexpr std::string_view kNextPrefix = "Editor:   ";

}  // namespace

std::vector<std::string> editorLogLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line(kFirstPrefix);
  bool empty = true;  // no word on `line` yet
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    std::string word = text.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    const std::size_t needed = word.size() + (empty ? 0 : 1);
    if (!empty && line.size() + needed > kLogTextRoom) {
      lines.push_back(line);
      line = kNextPrefix;
      empty = true;
    }
    // A word longer than a whole line goes on in pieces (here `line` holds only its prefix).
    while (line.size() + word.size() > kLogTextRoom) {
      const std::size_t room = kLogTextRoom - line.size();
      lines.push_back(line + word.substr(0, room));
      word.erase(0, room);
      line = kNextPrefix;
      empty = true;
    }
    if (!empty) line += ' ';
    line += word;
    empty = false;
  }
  lines.push_back(line);
  return lines;
}

bool applyEditorChange(EditorState& e, const std::string& logText, const EditorChange& change) {
  // One transaction: the change and its log line reach the files together, or
  // neither; a refusal writes nothing, whatever the change wrote before it refused.
  const std::string refused = changeMarketUnlessRefused(e.market(), [&](Market& m) {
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

bool marketFreeForChange(EditorState& e) {
  if (runWithMarketAlone(*e.game.marketLock, [] {})) return true;
  printErrorLine(e.session(), "This change waits until no caller is on the market; a caller is on now.");
  return false;
}

void logEditorEvent(EditorState& e, const std::string& text) {
  const ClockReading now = doorClock(e.session());
  const std::vector<std::string> lines = editorLogLines(text);
  // All the lines of one event, or none: one change of the log.
  changeMarketFiles([&] {
    for (const std::string& line : lines) appendLogLine(e.market(), line, now);
  });
}
