#pragma once
// The questions of the options exchange.

#include <optional>
#include <string>

#include "door/door_session.h"
#include "game/dialogue/screen_pieces.h"
#include "game/rules/option_kind.h"
#include "game/dialogue/game_state.h"
#include "market/records.h"

// Prints every piece but the last, leaves the last as the prompt of
// readCommandWord, and returns the command word.
std::string askCommandWord(DoorSession& s, const Pieces& pieces);
// The call-or-put question asked with `pieces` until C or P (or an empty
// answer: nothing); any other answer is a bad command.
std::optional<OptionKind> askOptionKind(DoorSession& s, const Pieces& pieces);

// Asks for a stock by symbol ("?" lists them) until one is found and can be
// optioned, showing its quote; returns its record number (with the record in
// `company`), or 0 after an empty answer.
int askOptionableCompany(GameState& g, const std::string& verbText, CompanyRecord& company);
