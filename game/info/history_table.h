#pragma once
// The quote history table: 59 rows from today backwards with the change from
// the day before, for the market index ("Close", 7) or a company ("Last", 6).

#include <string>

#include "game/session/game_state.h"
#include "game/dialogue/screen_pieces.h"
#include "market/records.h"

// "   Today's Quote" for row 1, else "      " + number text of the row +
// " days ago" cut to its rightmost 16 characters.
std::string historyRowLabel(int row);
// The two header lines for the value column's name and width.
Pieces historyHeaderLine(const std::string& columnName);
Pieces historyDashLine(int columnWidth);
// One row: label, value, change (or NC); all in the default colour.
Pieces historyRow(int row, float value, float change, int columnWidth);

// Prints the table with its line counter starting at 8; false when the
// caller answered N at a page prompt (the caller decides where to go then).
bool showHistoryTable(GameState& g, const PriceHistory& history, const std::string& columnName,
                      int columnWidth);
