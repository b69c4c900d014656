#pragma once
// The quantity question of the stock and option dialogues: asked until the
// answer is taken or sends the caller back, every refusal an alert line.

#include <functional>
#include <optional>
#include <string>

#include "door/door_session.h"

// What a quantity prompt does with an answer.
enum class QuantityOutcome { back, refuse, accept };
struct QuantityVerdict {
  QuantityOutcome outcome;
  std::string message;  // the alert line of a refusal
};
using QuantityCheck = std::function<QuantityVerdict(float answer)>;

// "<question>0]? " with the 0 in colour 6, read as a line: the numeric value of the answer.
float askQuantity(DoorSession& s, const std::string& question);
// Asks `question` until `check` accepts the answer (its whole number) or sends
// the caller back (nothing); a refusal prints its message and asks again.
std::optional<int> askCheckedQuantity(DoorSession& s, const std::string& question, const QuantityCheck& check);
// The stocks' question: "How many shares do you wish to to <verb> [".
std::string shareQuantityQuestion(const std::string& verb);
