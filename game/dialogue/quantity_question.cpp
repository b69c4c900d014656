#include "game/dialogue/quantity_question.h"

#include "door/number_text.h"
#include "door/terminal.h"

float askShareQuantity(GameState& g, const std::string& verb) {
  DoorSession& s = g.session;
  printPart(s, "How many shares do you wish to to " + verb + " [");
  printPart(s, "0", 6);
  s.outputText = "]? ";
  readLine(s);
  printLine(s, "");
  return static_cast<float>(numericValue(s.inputLine));
}
