#include "editor/editor_dialogue.h"

#include <cstdio>

#include "door/colours.h"
#include "door/drop_files.h"
#include "door/terminal.h"
#include "game/dialogue/paging.h"
#include "game/dialogue/yes_no_question.h"
#include "game/session/log_on.h"
#include "market/market_transaction.h"

namespace {

// A dozen digits is more than any field of the market holds.
constexpr int kMostDigits = 12;

const std::string kLineDiscarded = "That line was too long and has been discarded.";

// After a line the input's limit ended, the rest of it up to its Enter is read
// and dropped; true when that was so. Nothing of it is kept as an answer.
bool discardedRestOfLine(DoorSession& s) {
  if (!s.lineCutAtLimit) return false;
  while (s.lineCutAtLimit) readLine(s);
  s.inputLine.clear();
  s.typeAhead.clear();
  s.commandWord.clear();
  return true;
}

// readCommandWord, with a line longer than the input takes discarded (and told): then false.
bool readEditorWord(DoorSession& s) {
  readCommandWord(s);
  if (!discardedRestOfLine(s)) return true;
  printErrorLine(s, kLineDiscarded);
  return false;
}

void showMenu(DoorSession& s, const std::string& title, const std::vector<MenuChoice>& choices,
              const std::string& quitText) {
  printLine(s, title, kDoorRed);
  for (const MenuChoice& c : choices) printLine(s, std::string("   ") + c.key + " - " + c.text);
  printLine(s, "   Q - " + quitText);
}

}  // namespace

void runMenu(EditorState& e, const std::string& title, const std::string& name, const std::vector<MenuChoice>& choices,
             const std::string& quitText) {
  DoorSession& s = e.session();
  showMenu(s, title, choices, quitText);
  // As at the game's command prompt: an empty line before it, except after Enter alone or an alert.
  bool blankFirst = true;
  for (;;) {
    if (blankFirst) printLine(s, "");
    blankFirst = false;
    printPart(s, name + " Command [");
    printPart(s, "?", kDoorYellow);
    printPart(s, "=");
    printPart(s, "Menu", kDoorYellow);
    s.outputText = "]? ";
    readEditorWord(s);
    const std::string word = s.commandWord;
    if (word.empty()) continue;
    if (word == "Q") return;
    blankFirst = true;
    if (word == "?") {
      showMenu(s, title, choices, quitText);
      continue;
    }
    bool done = false;
    for (const MenuChoice& c : choices) {
      if (word.size() == 1 && word[0] == c.key) {
        // Each command starts from the market as it is now, other calls' changes included.
        readMarketFresh(e);
        c.run(e);
        done = true;
        break;
      }
    }
    if (!done) {
      printErrorLine(s, "No such command here; ? shows the menu.");
      blankFirst = false;
    }
  }
}

std::optional<std::string> askText(EditorState& e, const std::string& question, const std::string& hint,
                                   const AnswerCheck& check) {
  DoorSession& s = e.session();
  for (;;) {
    printPart(s, question + " [");
    printPart(s, hint, kDoorYellow);
    s.outputText = "]? ";
    if (!readEditorLine(e)) {
      printErrorLine(s, kLineDiscarded);
      continue;
    }
    printLine(s, "");
    const std::string answer = trimBlanks(s.inputLine);
    if (answer.empty()) return std::nullopt;
    // The sysop may have taken his time over the answer: what it is checked against is read now.
    readMarketFresh(e);
    const std::string wrong = check(answer);
    if (wrong.empty()) return answer;
    printErrorLine(s, wrong);
  }
}

std::optional<double> askNumber(EditorState& e, const std::string& question, const std::string& hint,
                                const std::function<std::string(double)>& check) {
  std::optional<double> value;
  const std::optional<std::string> answer = askText(e, question, hint, [&](const std::string& text) {
    const std::string wrong = numberProblem(text);
    if (!wrong.empty()) return wrong;
    value = decimalValue(text);
    return check(*value);
  });
  if (!answer) return std::nullopt;
  return value;
}

bool readEditorLine(EditorState& e) {
  DoorSession& s = e.session();
  readLine(s);
  return !discardedRestOfLine(s);
}

bool confirmed(EditorState& e, const std::string& question) {
  DoorSession& s = e.session();
  for (;;) {
    printPart(s, question + " [");
    leaveYesNoKeys(s);
    if (!readEditorWord(s)) continue;
    // A word is one letter here: YES is Y, NO is N.
    const std::string& word = s.commandWord;
    if (word == "Y") return true;
    s.typeAhead.clear();
    if (word.empty() || word == "N") return false;
    printErrorLine(s, "Please answer y or n.");
  }
}

void readMarketFresh(EditorState& e) {
  refreshMarket(e.market());
  tellRecovery(e.game);
}

std::string numberProblem(const std::string& text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  int digits = 0;
  int points = 0;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      ++digits;
    } else if (text[i] == '.' && points == 0) {
      ++points;
    } else {
      return "That is not a number: type digits, a sign or a point only.";
    }
  }
  if (digits == 0) return "That is not a number: type digits, a sign or a point only.";
  if (digits > kMostDigits) return "That number is too long: at most 12 digits.";
  return "";
}

std::optional<double> decimalValue(const std::string& text) {
  if (!numberProblem(text).empty()) return std::nullopt;
  return std::stod(text);
}

int decimalsOf(const std::string& text) {
  const std::size_t point = text.find('.');
  return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

bool printableText(const std::string& text) {
  for (unsigned char c : text) {
    if (c < 32 || c > 126) return false;
  }
  return true;
}

std::string withoutControls(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) c = '?';
  }
  return out;
}

bool EditorPager::lineShown() {
  if (nonstop || ++count < limit) return true;
  if (pauseListing(editor.game)) return false;
  nonstop = nonstopAnswered(editor.game);
  count = 0;
  return true;
}

std::string storedText(float value, int decimals) {
  char text[64];  // room for any float in fixed notation, so the compiler sees no cut
  std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
  return text;
}

std::string dayText(int dayNumber, int startYear) {
  if (dayNumber <= 0) return "--";
  int year = startYear;
  int day = dayNumber;
  auto yearLength = [](int y) { return y % 4 == 0 ? 366 : 365; };
  while (day > yearLength(year)) day -= yearLength(year++);
  static constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int month = 0;
  for (;; ++month) {
    const int length = kMonthDays[month] + (month == 1 && year % 4 == 0 ? 1 : 0);
    if (day <= length || month == 11) break;
    day -= length;
  }
  char text[40];  // room for any int, so the compiler sees no cut
  std::snprintf(text, sizeof text, "%02d-%02d-%02d", month + 1, day, year % 100);
  return text;
}

std::string trimmedName(const std::string& field) {
  std::string name = field;
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}
