/*
 * Translates between OptionKind and the two letters in an option record, using one pair of
 * constants for both directions.
 */
#include "game/rules/option_kind.h"

namespace {

constexpr const char* kCallField = "CA";
constexpr const char* kPutField = "PU";

}  // namespace

std::string optionKindField(OptionKind kind) { return kind == OptionKind::call ? kCallField : kPutField; }

std::optional<OptionKind> optionKindOf(const OptionPosition& holding) {
  if (holding.kind == kCallField) return OptionKind::call;
  if (holding.kind == kPutField) return OptionKind::put;
  return std::nullopt;
}

// False does not prove a put: a record of neither kind gives it too.
bool isCall(const OptionPosition& holding) { return optionKindOf(holding) == OptionKind::call; }
