/*
 * Lets the sysop look up and change trader records. The menu's table gives each key a handler, and
 * the handlers that work on one trader get his record number from askTrader, where 0 means go
 * back. Those that change something ask for confirmation, then hand a callback to
 * applyEditorChange or applyEditorChangeAlone; it returns an empty string when done, or the reason
 * it refused. Records are read afresh each time rather than kept, because the market can move
 * between a question and the change.
 */
#include "editor/trader_menu.h"

#include "door/colours.h"
#include "door/door_platform.h"
#include "door/drop_files.h"
#include "door/number_text.h"
#include "door/terminal.h"
#include "editor/editor_change.h"
#include "editor/editor_dialogue.h"
#include "editor/trader_edits.h"
#include "game/dialogue/screen_pieces.h"
#include "market/broker_messages.h"

namespace {

constexpr float kLargestCash = 1e9f;
// A std::string rather than a literal, because the callbacks that return it also return
// std::string() and a lambda needs one return type.
const std::string kTraderGone = "That trader has been deleted meanwhile.";
// The prompt and the refusal in sendMessage spell this limit out as 68, so they have to change
// with it.
constexpr int kMessageTextRoom = kMessageTextLength - 6;  // after the date stamp and a blank

int startYear(EditorState& e) { return static_cast<int>(e.market().header.startYear); }

void printTraderHeading(DoorSession& s) {
  printLine(s, " Rec  Name                              Cash    Net Worth     ROR  Last On", kDoorRed);
}

// The name keeps its trailing blanks here, unlike in who(), so that the figures stay under their
// headings.
void printTraderRow(EditorState& e, int r) {
  const TraderRecord t = readTrader(e.market(), r);
  printLine(e.session(), rightAligned(std::to_string(r), 4) + "  " + withoutControls(t.name) +
                             formatFixed2(t.cash, 13) + formatFixed2(t.netWorth, 13) + formatFixed1(t.returnRate, 8) +
                             "  " + dayText(t.lastOnDay, startYear(e)));
}

void listRows(EditorState& e, const std::vector<int>& records) {
  printTraderHeading(e.session());
  EditorPager pager{e};
  for (int r : records) {
    printTraderRow(e, r);
    // Stopping at a pause also leaves out the closing count.
    if (!pager.lineShown()) return;
  }
  printLine(e.session(), std::to_string(records.size()) + " trader(s).", kDoorGreen);
}

// A trader in use by record number or part of the name; 0 for none (Enter).
int askTrader(EditorState& e) {
  // Set from inside the check below, which both judges the text and finds the record. Text that
  // reads as a number is only tried as a record number, never as part of a name.
  int chosen = 0;
  const auto answer = askText(e, "Which trader", "record number or part of name", [&](const std::string& text) {
    if (decimalValue(text)) {
      const double n = *decimalValue(text);
      for (const auto& [r, t] : tradersInUse(e.market())) {
        // Compared as a double, so a number with a fraction, such as 2.5, equals no record instead
        // of being cut down to record 2.
        if (r == n) chosen = r;
      }
      return chosen != 0 ? std::string() : "No trader has the record " + text + ".";
    }
    const std::vector<int> found = tradersMatching(e.market(), text);
    if (found.size() == 1) chosen = found[0];
    if (found.empty()) return "No trader's name contains \"" + text + "\".";
    // Listing the matches and then refusing the text keeps chosen at 0, so an ambiguous name never
    // picks a trader.
    if (found.size() > 1) {
      listRows(e, found);
      return std::string("Several traders match; give the record number.");
    }
    return std::string();
  });
  return answer ? chosen : 0;
}

std::string who(EditorState& e, int r) {
  return withoutControls(trimmedName(readTrader(e.market(), r).name)) + " (" + std::to_string(r) + ")";
}

void listTraders(EditorState& e) {
  std::vector<int> records;
  for (const auto& [r, t] : tradersInUse(e.market())) records.push_back(r);
  listRows(e, records);
}

void findTraders(EditorState& e) {
  const auto part = askText(e, "Part of the name", "Enter=back", [](const std::string&) { return std::string(); });
  // The check accepts whatever is typed; a part that matches nobody gives just the heading and "0
  // trader(s).".
  if (part) listRows(e, tradersMatching(e.market(), *part));
}

void showTrader(EditorState& e) {
  const int r = askTrader(e);
  if (r == 0) return;
  DoorSession& s = e.session();
  Market& m = e.market();
  const TraderRecord t = readTrader(m, r);
  printLine(s, "Trader record " + std::to_string(r) + ": " + withoutControls(trimmedName(t.name)), kDoorRed);
  printLine(s, "   Cash:           " + formatFixed2(t.cash, 13));
  printLine(s, "   Net worth:      " + formatFixed2(t.netWorth, 13));
  printLine(s, "   Return rate:    " + formatFixed1(t.returnRate, 13) + " % per annum");
  printLine(s,
            "   Joined:         " + dayText(t.joinedDay, startYear(e)) + " (day " + std::to_string(t.joinedDay) + ")");
  printLine(s,
            "   Last on:        " + dayText(t.lastOnDay, startYear(e)) + " (day " + std::to_string(t.lastOnDay) + ")");
  printLine(s, "   Margin calls:   " + std::to_string(t.marginCalls));
  printLine(s, "   Next ranked:    " + std::to_string(t.nextRanked));
  const TraderHoldings h = holdingsOf(m, r);
  // One pager serves all three lists, so its count runs on from one to the next, and stopping in
  // any of them ends the whole view.
  EditorPager pager{e, 10};
  printLine(s, "   Share positions: " + std::to_string(h.positions.size()), kDoorRed);
  for (const auto& [p, pos] : h.positions) {
    // The sign of the share count carries the side: -200 is shown as "short" and 200.
    printLine(s, "   " + rightAligned(std::to_string(p), 5) + "  " + readCompany(m, pos.company).symbol() +
                     (pos.shares < 0 ? "  short" : "  long ") + rightAligned(std::to_string(std::abs(pos.shares)), 7) +
                     " at " + rightAligned(storedText(pos.averagePrice, 3), 11) + "  since " + dayText(pos.tradeDay, startYear(e)));
    if (!pager.lineShown()) return;
  }
  printLine(s, "   Options: " + std::to_string(h.options.size()), kDoorRed);
  for (const auto& [o, opt] : h.options) {
    // Any kind other than "CA" is shown as a put.
    printLine(s, "   " + rightAligned(std::to_string(o), 5) + "  " + readCompany(m, opt.company).symbol() + "  " +
                     (opt.kind == "CA" ? "call" : "put ") + rightAligned(std::to_string(opt.quantity), 7) +
                     "  strike " + rightAligned(std::to_string(opt.strike), 5) + "  month " +
                     rightAligned(std::to_string(opt.expiryMonth), 2) + "  paid" + rightAligned(storedText(opt.premiumPaid, 3), 10));
    if (!pager.lineShown()) return;
  }
  printLine(s, "   Broker messages: " + std::to_string(h.messages.size()), kDoorRed);
  for (const auto& [k, message] : h.messages) {
    printLine(s, std::string(message.unread ? " * " : "   ") + withoutControls(trimmedName(message.text)));
    if (!pager.lineShown()) return;
  }
}

void changeCash(EditorState& e) {
  const int r = askTrader(e);
  if (r == 0) return;
  printLine(e.session(), who(e, r) + " has " + storedText(readTrader(e.market(), r).cash, 2) + " in cash.");
  const auto cash = askNumber(e, "New cash balance", "dollars, Enter=keep", [&](double v) {
    if (v < -kLargestCash || v > kLargestCash) return std::string("Cash is between -1000000000 and 1000000000.");
    // Decimals are counted in the typed line, since the value v no longer tells how it was
    // written: 12.345 has three and is refused.
    if (decimalsOf(trimBlanks(e.session().inputLine)) > 2) return std::string("Cash is in dollars and cents.");
    return std::string();
  });
  // Tests whether there was an answer, not its value, so 0 is a valid balance.
  if (!cash) return;
  // Narrowed before the confirmation, so the sysop agrees to the amount that will be stored. A
  // float holds whole numbers exactly only up to 16777216; 16777217 becomes 16777216.
  const float value = static_cast<float>(*cash);
  if (!confirmed(e, "Set the cash of " + who(e, r) + " to " + storedText(value, 2))) return;
  // What it was is what the change finds: a trade of his since the question counts.
  std::string logText;
  // logText is still empty when passed and is filled by the callback, so the log entry depends on
  // its being read after the callback has run.
  applyEditorChange(e, logText, [&](Market& m) {
    if (readTrader(m, r).isFree()) return kTraderGone;
    // Has to run before setTraderCash, or the "from" amount would already be the new one.
    logText = "cash of " + who(e, r) + " from " + storedText(readTrader(m, r).cash, 2) + " to " + storedText(value, 2);
    setTraderCash(m, r, value);
    return std::string();
  });
}

void holdingsSummary(EditorState& e, int r) {
  const TraderHoldings h = holdingsOf(e.market(), r);
  printLine(e.session(), who(e, r) + " holds:");
  printLine(e.session(), "   " + std::to_string(h.positions.size()) + " share position(s), " +
                             std::to_string(h.options.size()) + " option holding(s), " +
                             std::to_string(h.messages.size()) + " broker message(s).");
}

void resetOne(EditorState& e) {
  // Leaves before any question is put when the market is not free; deleteOne begins the same way.
  if (!marketFreeForChange(e)) return;
  const int r = askTrader(e);
  if (r == 0) return;
  holdingsSummary(e, r);
  printLine(e.session(),
            "A reset frees them all and starts him again with " + formatFixed2(kStartingCash, 0) + " in cash.");
  if (!confirmed(e, "Reset " + who(e, r) + " to a new trader's start")) return;
  const std::string name = who(e, r);
  // He may be on a call, trading on the record this rewrites.
  applyEditorChangeAlone(e, name + " reset to a new trader's start", [&](Market& m) {
    // The record was in use when the sysop chose it, but may have been freed while he was
    // answering; without this a blank name would be given a fresh start with cash.
    if (readTrader(m, r).isFree()) return kTraderGone;
    resetTrader(m, r, e.today);
    return std::string();
  });
}

void deleteOne(EditorState& e) {
  if (!marketFreeForChange(e)) return;
  const int r = askTrader(e);
  if (r == 0) return;
  holdingsSummary(e, r);
  printLine(e.session(), "Deleting frees them and the record, as maintenance deletes inactive traders.");
  if (!confirmed(e, "Delete " + who(e, r))) return;
  // Taken while the record still has his name, which the deletion turns to blanks.
  const std::string name = who(e, r);
  // He may be on a call, trading on the record this frees.
  applyEditorChangeAlone(e, name + " deleted", [&](Market& m) {
    deleteTrader(m, r);
    return std::string();
  });
}

void sendMessage(EditorState& e) {
  const int r = askTrader(e);
  if (r == 0) return;
  const auto text = askText(e, "Message to " + who(e, r), "at most 68 characters", [](const std::string& t) {
    // size() counts bytes, so the limit is on bytes rather than on letters as seen.
    if (t.size() > static_cast<std::size_t>(kMessageTextRoom))
      return std::string("A message has at most 68 characters.");
    if (!printableText(t)) return std::string("A message has letters, digits, blanks and signs only.");
    return std::string();
  });
  if (!text) return;
  // The stamp is taken once, before the confirmation, so the line shown to the sysop is exactly
  // the one sent.
  const std::string message = monthDayStamp(doorClock(e.session())) + " " + *text;
  printLine(e.session(), "    " + message);
  if (!confirmed(e, "Send this message")) return;
  // The log entry names the receiver but not the text. The callback uses the market only to see
  // that he is still there; the message itself goes out through sendBrokerMessage.
  applyEditorChange(e, "message sent to " + who(e, r), [&](Market& m) {
    if (readTrader(m, r).isFree()) return kTraderGone;
    sendBrokerMessage(r, message);
    return std::string();
  });
}

}  // namespace

void traderMenu(EditorState& e) {
  // Each key has to be the letter in brackets in its own line, and no two entries may share one. A
  // handler takes the editor state and returns nothing, so it reports its own outcome on the
  // screen.
  runMenu(e, "Traders:", "Traders",
          {{'L', "[L]ist all traders", listTraders},
           {'F', "[F]ind traders by part of the name", findTraders},
           {'S', "[S]how one trader", showTrader},
           {'C', "change a trader's [C]ash", changeCash},
           {'R', "[R]eset a trader to a new trader's start", resetOne},
           {'D', "[D]elete a trader", deleteOne},
           {'M', "send a broker [M]essage", sendMessage}});
}
