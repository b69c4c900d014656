#pragma once
// Prompt pieces the options exchange asks its questions with.

#include <string>
#include <utility>
#include <vector>

#include "door/door_session.h"
#include "game/session/game_state.h"
#include "market/records.h"

// One printed piece: its text and colour number.
using PromptPiece = std::pair<std::string, int>;

// Prints every piece but the last, leaves the last as the prompt of
// readCommandWord, and returns the command word.
std::string askCommandWord(DoorSession& s, const std::vector<PromptPiece>& pieces);
// "<text>[0]? " read with readLine; the numeric value of the answer.
float askQuantity(DoorSession& s, const std::string& text);
// numberText without its leading blank (a minus sign stays).
std::string bareNumberText(float value);

// Asks for a stock by symbol ("?" lists them) until one is found and can be
// optioned, showing its quote; returns its record number (with the record in
// `company`), or 0 after an empty answer.
int askOptionableCompany(GameState& g, const std::string& verbText, CompanyRecord& company);

// The words of a purchase or sale confirmation.
struct TradeWords {
  const char* done;        // "You bought"
  const char* commission;  // "each and paid $"
  const char* total;       // "Total cost of this transaction: $"
  float totalFactor;       // the total is this times quantity times premium
  int emptyLinesAfter;
};
// "You bought 100 options on XYZ at $2.5 per", the commission line and the total line.
void printTradeConfirmation(DoorSession& s, const TradeWords& words, const std::string& symbol, int quantity,
                            float premium);
