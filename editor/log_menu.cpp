/*
 * Lists the sysop log and the news a page at a time and empties the log on request. The listings
 * only read, and they end early when EditorPager reports that the sysop stopped at the page
 * prompt. Clearing asks first and then goes through applyEditorChange, so it is one market
 * transaction.
 */
#include "editor/log_menu.h"

#include "door/colours.h"
#include "door/terminal.h"
#include "editor/editor_change.h"
#include "editor/editor_dialogue.h"
#include "market/broker_messages.h"
#include "market/news_ring.h"
#include "market/sysop_log_reader.h"

namespace {

void readLog(EditorState& e) {
  DoorSession& s = e.session();
  const SysopLog log = readSysopLog(".");
  printLine(s, "The sysop log, newest first (" + std::to_string(log.lines.size()) + " lines):", kDoorRed);
  if (!log.problem.empty()) printLine(s, withoutControls(log.problem), kDoorMagenta);
  EditorPager pager{e};
  for (auto line = log.lines.rbegin(); line != log.lines.rend(); ++line) {
    printLine(s, withoutControls(*line));
    if (!pager.lineShown()) return;
  }
}

void clearLog(EditorState& e) {
  const std::size_t lines = readSysopLog(".").lines.size();
  printLine(e.session(), "The sysop log holds " + std::to_string(lines) + " lines.");
  if (!confirmed(e, "Clear the sysop log")) return;
  // The log text is written after the lambda has run, so with the log switched on the emptied log
  // begins with the line that tells of the clearing.
  applyEditorChange(e, "sysop log cleared (" + std::to_string(lines) + " lines)", [](Market&) {
    clearSysopLog();
    return std::string();
  });
}

void readNews(EditorState& e) {
  DoorSession& s = e.session();
  printLine(s, "The news, newest first:", kDoorRed);
  EditorPager pager{e};
  int shown = 0;
  for (const std::string& line : readNewsLines()) {
    // Records of the ring not yet written (a young market) hold only blanks or zeros.
    if (line.find_first_not_of(std::string(" \0", 2)) == std::string::npos) continue;
    printLine(s, "  " + withoutControls(line));
    // Counts printed lines only, so a ring of nothing but blank records still ends in "No news
    // yet."
    ++shown;
    if (!pager.lineShown()) return;
  }
  if (shown == 0) printLine(s, "  No news yet.");
}

}  // namespace

void logMenu(EditorState& e) {
  runMenu(e, "Logs:", "Logs",
          {{'R', "[R]ead the sysop log, newest first", readLog},
           {'C', "[C]lear the sysop log", clearLog},
           {'N', "read the [N]ews", readNews}});
}
