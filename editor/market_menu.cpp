/*
 * Shows the figures of the market header and index and makes the sysop's changes: prime rate step,
 * log switch, editor password and news line. The changing commands gather what they need, ask for
 * a yes, and only then hand applyEditorChange a lambda that writes; backing out earlier leaves the
 * market as it was. Lambdas that alter a record read it again themselves, since other calls may
 * have changed it while the sysop was answering.
 */
#include "editor/market_menu.h"

#include "door/colours.h"
#include "door/door_platform.h"
#include "door/number_text.h"
#include "door/terminal.h"
#include "editor/editor_change.h"
#include "editor/editor_dialogue.h"
#include "editor/market_scan.h"
#include "market/broker_messages.h"
#include "market/news_ring.h"
#include "market/sysop_log_reader.h"

namespace {

constexpr int kLowestPrimeStep = 0;
constexpr int kHighestPrimeStep = 12;
constexpr std::size_t kLongestPassword = 20;
// The prompts and messages below spell the limits out as plain text (0-12, 20, 66), so a changed
// constant needs its texts changed too.
constexpr std::size_t kNewsTextRoom = kLineTextLength - 6;  // after the date stamp and a blank

// Values line up behind a 22-column label: "Prime rate" has 10 characters and gets 12 blanks. The
// size test keeps the unsigned subtraction from wrapping round on a longer label, which gets no
// blanks at all.
void row(DoorSession& s, const std::string& label, const std::string& value) {
  printPart(s, "   " + label + std::string(label.size() < 22 ? 22 - label.size() : 0, ' '));
  printLine(s, value, kDoorCyan);
}

void showMarket(EditorState& e) {
  DoorSession& s = e.session();
  Market& m = e.market();
  const MarketHeader h = readMarketHeader(m);
  const IndexRecord ix = readIndexRecord(m);
  const int year = static_cast<int>(h.startYear);
  const int logLines = static_cast<int>(readSysopLog(".").lines.size());
  printLine(s, "The market:", kDoorRed);
  row(s, "Started", dayText(static_cast<int>(h.startDay), year) + " (day " + formatWhole(h.startDay, 0) + ")");
  row(s, "Last market day",
      dayText(static_cast<int>(h.lastMarketDay), year) + " (day " + formatWhole(h.lastMarketDay, 0) + ")");
  // Both end days count: a market started on day 100 whose last market day is 102 has had 3 game
  // days.
  row(s, "Game days", formatWhole(h.lastMarketDay - h.startDay + 1, 0));
  row(s, "History slot today", formatWhole(h.currentSlot, 0));
  row(s, "Prime rate",
      formatFixed1(primeRate(ix.primeRateStep), 0) + " % (step " +
          std::to_string(ix.primeRateStep) + ")");
  row(s, "Market trend", std::to_string(ix.trend));
  row(s, "Market index",
      formatFixed3(ix.price, 0) + " (60-day high " + formatFixed3(ix.high60, 0) + ", low " + formatFixed3(ix.low60, 0) +
          ")");
  row(s, "Market value", formatFixed2(ix.totalMarketValue, 0));
  row(s, "Days since news", std::to_string(ix.daysSinceNews));
  row(s, "Companies", std::to_string(h.companyCount));
  row(s, "Traders",
      std::to_string(tradersInUse(m).size()) + " (records up to " + std::to_string(traderHighest(m)) + ")");
  row(s, "Share positions", std::to_string(positionsInUse(m).size()));
  row(s, "Options", std::to_string(optionsInUse(m).size()));
  row(s, "Broker messages", std::to_string(messagesInUse().size()));
  // The + 1 makes the FULL warning appear when the log is still one line short of
  // kHighestRecordNumber.
  row(s, "Sysop log",
      std::to_string(logLines) + " lines, " + (h.sysopLogSwitch ? "on" : "off") +
          (logLines + 1 >= kHighestRecordNumber ? ", FULL: clear it to log again" : ""));
}

void primeRateStep(EditorState& e) {
  const int old = readIndexRecord(e.market()).primeRateStep;
  printLine(e.session(),
            "The prime rate step is " + std::to_string(old) + ": the rate is 7 % plus half a point per step.");
  const auto step = askNumber(e, "New prime rate step", "0-12", [](double v) {
    // The range is tested before the cast, because an answer may have 12 digits and converting a
    // double too large for int is undefined. The last test refuses fractions: 3.5 becomes 3 and
    // differs.
    if (v < kLowestPrimeStep || v > kHighestPrimeStep || v != static_cast<int>(v)) {
      return std::string("The step is a whole number from 0 to 12.");
    }
    return std::string();
  });
  if (!step) return;
  const int value = static_cast<int>(*step);
  const std::string what = "prime rate step from " + std::to_string(old) + " to " + std::to_string(value);
  if (!confirmed(e, "Change the " + what)) return;
  // Only the step is set in a record read again here, so whatever trading did to the other index
  // fields during the questions is kept.
  applyEditorChange(e, what, [&](Market& m) {
    IndexRecord ix = readIndexRecord(m);
    ix.primeRateStep = static_cast<std::int16_t>(value);
    writeIndexRecord(m, ix);
    // Keeps the index held in memory in step with the record just written.
    m.index.primeRateStep = ix.primeRateStep;
    return std::string();
  });
}

void logSwitch(EditorState& e) {
  const bool on = readMarketHeader(e.market()).sysopLogSwitch != 0;
  printLine(e.session(), std::string("The sysop log is switched ") + (on ? "on." : "off."));
  if (!confirmed(e, std::string("Switch it ") + (on ? "off" : "on"))) return;
  const std::string text = std::string("sysop log switched ") + (on ? "off" : "on");
  // Switching off is logged while the log still takes lines, switching on once it does.
  applyEditorChange(e, on ? "" : text, [&](Market& m) {
    // The line is logged here, within the change, and the empty log text passed above keeps
    // applyEditorChange from adding a second one.
    if (on) logEditorEvent(e, text);
    MarketHeader h = readMarketHeader(m);
    // Set from the state the sysop was shown, not flipped from the record just read, so the result
    // is what he confirmed even if the switch was moved meanwhile.
    h.sysopLogSwitch = on ? 0 : 1;
    writeMarketHeader(m, h);
    return std::string();
  });
}

// A password as typed: leading blanks and letter case count; trailing blanks
// are lost in the padded field either way, so they are not part of it here
// either. The log-on compares it the same way. Nothing (Enter alone) means back.
std::optional<std::string> askPassword(EditorState& e, const std::string& question) {
  DoorSession& s = e.session();
  for (;;) {
    printPart(s, question + " [");
    printPart(s, "at most 20, letter case counts", kDoorYellow);
    s.outputText = "]? ";
    // Masking covers the reading alone; it is off again before any message is printed, and also
    // after a discarded line.
    s.maskedInput = true;
    const bool whole = readEditorLine(e);
    s.maskedInput = false;
    const std::string typed = trimmedName(s.inputLine);
    // The session outlives this question, so the password is not left behind in its input line.
    s.inputLine.clear();
    if (!whole) {
      printErrorLine(s, "That line was too long and has been discarded.");
      continue;
    }
    printLine(s, "");
    std::string wrong;
    // A line of blanks is trimmed to nothing and so means back, just like Enter alone; an empty
    // password can't be set here.
    if (typed.empty()) {
      return std::nullopt;
    } else if (typed.size() > kLongestPassword) {
      wrong = "A password has at most 20 characters.";
    } else if (!printableText(typed)) {
      wrong = "A password has letters, digits and signs only.";
    }
    if (wrong.empty()) return typed;
    printErrorLine(s, wrong);
  }
}

void changePassword(EditorState& e) {
  const auto first = askPassword(e, "New editor password");
  if (!first) return;
  const auto second = askPassword(e, "The same again");
  // Enter alone at the second question counts as a mismatch too, and the sysop is told that
  // nothing changed.
  if (!second || *second != *first) {
    printErrorLine(e.session(), "The two passwords differ; the password stays as it was.");
    return;
  }
  if (!confirmed(e, "Change the editor password")) return;
  const std::string password = *first;
  // The log text tells that the password changed, but not what it is.
  applyEditorChange(e, "editor password changed", [&](Market& m) {
    MarketHeader h = readMarketHeader(m);
    // passwordAccepted pads the typed word to the same length before comparing, so the two must go
    // on using the same field length.
    h.editorPassword = padText(password, kNameFieldLength);
    writeMarketHeader(m, h);
    return std::string();
  });
}

void postNews(EditorState& e) {
  // askText strips the outer blanks and takes an empty answer as back, so the check sees at least
  // one character.
  const auto text = askText(e, "News line", "at most 66 characters", [](const std::string& t) {
    if (t.size() > kNewsTextRoom) return std::string("A news line has at most 66 characters.");
    if (!printableText(t)) return std::string("A news line has letters, digits, blanks and signs only.");
    return std::string();
  });
  if (!text) return;
  // The stamp is taken once, before the question: the line shown for confirmation is the very line
  // posted, even if midnight passes in between.
  const std::string line = monthDayStamp(doorClock(e.session())) + " " + *text;
  printLine(e.session(), "  " + line);
  if (!confirmed(e, "Post this news line")) return;
  applyEditorChange(e, "news line posted", [&](Market&) {
    appendNewsLine(line);
    return std::string();
  });
}

}  // namespace

void marketMenu(EditorState& e) {
  runMenu(e, "Market:", "Market",
          {{'S', "[S]how the market header and index", showMarket},
           {'P', "change the [P]rime rate step", primeRateStep},
           {'L', "switch the sysop [L]og on or off", logSwitch},
           {'W', "change the editor pass[W]ord", changePassword},
           {'N', "post a [N]ews line", postNews}});
}
