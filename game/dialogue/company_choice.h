#pragma once
// Choosing a company by its ticker symbol.

#include <string>

#include "game/dialogue/game_state.h"

// "Enter [symbol] of stock to buy [?=List]? " and the like; `verbText` is the
// whole middle piece, e.g. "] of stock to buy [". Returns the answer trimmed
// and upper-cased: "" (back to the prompt), "?" (list; only when offered), or a symbol.
std::string askTickerSymbol(GameState& g, const std::string& verbText, bool listOffered);
// "Ticker Symbol [XYZ] Not Found!", with or without the empty line after it.
void printSymbolNotFound(GameState& g, const std::string& typed, bool emptyLineAfter);
// Every company, paged; stops early on an N answer.
void listCompanies(GameState& g);

// The symbol loop of the one-company commands: asks with the list offered,
// shows the list for "?" and the not-found message (with its empty line) for
// an unknown symbol, until a company is found or the answer is empty.
// Returns the company's record number, or 0 when the caller gave an empty answer.
int chooseCompany(GameState& g, const std::string& verbText);
