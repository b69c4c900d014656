/*
 * Asks for a quantity and leaves the judgement to the caller's check, repeating the question after
 * each refusal. The loop ends only when the check says back or accept.
 */
#include "game/dialogue/quantity_question.h"

#include "door/colours.h"
#include "door/number_text.h"
#include "door/terminal.h"

float askQuantity(DoorSession& s, const std::string& question) {
  printPart(s, question);
  printPart(s, "0", kDoorYellow);
  s.outputText = "]? ";
  readLine(s);
  printLine(s, "");
  return static_cast<float>(numericValue(s.inputLine));
}

std::optional<int> askCheckedQuantity(DoorSession& s, const std::string& question, const QuantityCheck& check) {
  for (;;) {
    float answer = askQuantity(s, question);
    QuantityVerdict verdict = check(answer);
    if (verdict.outcome == QuantityOutcome::back) return std::nullopt;
    // The check sees the answer with its fraction, and the cast then drops it: 99.7 is checked as
    // 99.7 and returned as 99. A check must therefore also refuse fractions that would become an
    // unwanted 0.
    if (verdict.outcome == QuantityOutcome::accept) return static_cast<int>(answer);
    printErrorLine(s, verdict.message);
  }
}

std::string shareQuantityQuestion(const std::string& verb) {
  return "How many shares do you wish to to " + verb + " [";
}
