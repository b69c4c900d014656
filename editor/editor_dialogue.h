#pragma once
// The editor's dialogue pieces: its menus, questions that are asked again
// until the answer is good, and the yes/no confirmation of every change.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_state.h"

struct MenuChoice {
  char key;          // the command letter, upper case
  std::string text;  // the menu line after "   K - "
  void (*run)(EditorState&);
};

// Shows the title (colour 4), the choices and "   Q - " + `quitText`, then reads
// single-letter commands at "<name> Command [?=Menu]? " until Q; ? shows the menu again.
void runMenu(EditorState& e, const std::string& title, const std::string& name, const std::vector<MenuChoice>& choices,
             const std::string& quitText = "[Q]uit to the editor menu");

// What is wrong with an answer, or "" when it is good.
using AnswerCheck = std::function<std::string(const std::string& answer)>;

// Reads a line after the prompt in outputText (as readLine does) into
// inputLine. A line as long as the input takes is discarded with the rest of
// it up to its Enter, so no part of it reaches the next question: then an
// alert, inputLine empty and false.
bool readEditorLine(EditorState& e);

// "<question> [<hint>]? " (hint in colour 6) and an empty line after the answer; the answer with its outer blanks
// removed, asked again with the check's message as an alert until the check
// passes. Nothing (Enter alone) means back. The market is read fresh before
// the check, so the check and what follows see it as it is now.
std::optional<std::string> askText(EditorState& e, const std::string& question, const std::string& hint,
                                   const AnswerCheck& check);
// The same for a number: the value once it is a plain decimal number that passes `check`.
std::optional<double> askNumber(EditorState& e, const std::string& question, const std::string& hint,
                                const std::function<std::string(double)>& check);
// "<question> [y/N]? ": true for Y (or YES), false for N (or NO) and Enter
// alone; any other answer is told and the question asked again.
bool confirmed(EditorState& e, const std::string& question);

// The market's four main files read again, as the door's commands read them,
// with a rolled-back change told as the door tells it.
void readMarketFresh(EditorState& e);

// A plain decimal number (sign, digits, one point), or nothing.
std::optional<double> decimalValue(const std::string& text);
// "", or why `text` is no number decimalValue takes: not a number, or too long.
std::string numberProblem(const std::string& text);
// Decimals given after the point in a plain decimal number.
int decimalsOf(const std::string& text);
// True when every character is a printable one of the caller's terminals (32 ... 126).
bool printableText(const std::string& text);
// A file's text made safe to print: every control character as "?".
std::string withoutControls(const std::string& text);

// A stored price or amount to `decimals` places, rounded from its exact
// value: what the change stores, without the seven-digit rounding of the
// game's number texts (a price of 12345.125 is not shown as 12345.130).
std::string storedText(float value, int decimals);

// The date of a DayNumber as "mm-dd-yy", or "--" for none (0 or less).
std::string dayText(int dayNumber, int startYear);
// The trimmed name of a padded field.
std::string trimmedName(const std::string& field);

// Listing lines with the game's page prompt: true when the listing goes on.
struct EditorPager {
  EditorState& editor;
  int count = 0;
  int limit = 20;
  bool nonstop = false;
  // Counts one line printed; at a full page asks More? and says whether to go on.
  bool lineShown();
};
