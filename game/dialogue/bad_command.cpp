/*
 * Picks one of the fixed answers at random and prints it as an error line, going through
 * outputText, which printErrorLine takes its text from.
 */
#include "game/dialogue/bad_command.h"

#include <array>

#include "door/terminal.h"
#include "platform/random.h"

namespace {

constexpr std::array<const char*, 8> kBadCommandTexts = {
    "Bad command, please try again...",
    "I don't understand that command...",
    "That command does not compute...",
    "Now, you must try a little harder...",
    "Now, you really must pay attention...",
    "One more like that and you'll lose your assets...",
    "Now really, you must be joking...",
    "Even Goofy can do better than that...",
};

}  // namespace

std::string badCommandText(int choice) {
  // Choices count from 1, so choice 1 is entry 0 of the table. A number outside the table gets the
  // first text instead of reading past the array.
  if (choice < 1 || choice > static_cast<int>(kBadCommandTexts.size())) return kBadCommandTexts[0];
  return kBadCommandTexts[choice - 1];
}

void badCommand(DoorSession& s) {
  s.outputText = badCommandText(randomInt(static_cast<int>(kBadCommandTexts.size())));
  printErrorLine(s);
}
