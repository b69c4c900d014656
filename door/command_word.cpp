// Command words: callers may type several commands and answers ahead on one
// line, separated by blanks or semicolons; each prompt takes one word.

#include <string>

#include "door/colours.h"
#include "door/number_text.h"
#include "door/terminal.h"

namespace {

constexpr double kLargestWholeNumber = 1000000;

bool isSeparator(char c) { return c == ' ' || c == ';'; }

// A number above a million keeps only its first six characters (a shorter
// text, such as 2E6, stays as it is).
void applyNumberCap(DoorSession& s) {
  if (numericValue(s.typeAhead.substr(0, 7)) > kLargestWholeNumber) s.typeAhead = s.typeAhead.substr(0, 6);
}

void takeCommandWord(DoorSession& s) {
  std::size_t end = 0;
  while (end < s.typeAhead.size() && !isSeparator(s.typeAhead[end])) ++end;
  s.commandWord += s.typeAhead.substr(0, end);
  s.typeAhead.erase(0, end);
  // A word is a one-letter command unless it is a number: BUY counts as B, 200 stays 200.
  if (s.commandWord.size() > 1 && numericValue(s.commandWord) == 0) s.commandWord.resize(1);
}

}  // namespace

void trimInput(DoorSession& s) {
  std::size_t first = 0;
  while (first < s.inputLine.size() && isSeparator(s.inputLine[first])) ++first;
  std::size_t last = s.inputLine.size();
  while (last > first && isSeparator(s.inputLine[last - 1])) --last;
  s.inputLine = s.inputLine.substr(first, last - first);
}

void upperCaseInput(DoorSession& s) {
  for (char& c : s.inputLine) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

void readCommandWord(DoorSession& s) {
  s.commandWord.clear();
  s.inputLine = s.typeAhead;
  trimInput(s);
  s.typeAhead = s.inputLine;
  if (s.typeAhead.empty()) {
    readLine(s);
    trimInput(s);
    upperCaseInput(s);
    s.typeAhead = s.inputLine;
    applyNumberCap(s);
    takeCommandWord(s);
  } else {
    applyNumberCap(s);
    printPart(s);
    takeCommandWord(s);
    s.outputText = s.commandWord;
    s.pendingColour = kEchoColour;
    printLine(s);
  }
  printLine(s, "");
}
