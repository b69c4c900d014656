#pragma once
// One company's or the market index's price history: the 59-day table of the
// analysis (A) and market statistics (D) commands, and the 15-day bar chart
// of the chart command (G).

#include <string>

#include "game/dialogue/screen_pieces.h"
#include "game/dialogue/game_state.h"
#include "market/records.h"

// The quote history table: 59 rows from today backwards with the change from
// the day before, for the market index ("Close", 7) or a company ("Last", 6).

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

// The bar chart: its scale and its rows.
struct ChartScale {
  float low = 0;
  float high = 0;
  float step = 0.125f;
};

constexpr int kChartRows = 15;

// The scale covers today and the 15 days before (one more than the chart
// shows), widened by half a dollar each way; the step grows with the range.
ChartScale chartScale(const PriceHistory& history, int currentSlot);
// Whole steps from the scale's low end to `value`, rounded down.
int chartBarLength(float value, const ChartScale& scale);
// The bar character of row 1, 2, 3, ...: dark, light, medium shade (CP437 178, 176, 177), repeating.
char chartShade(int row);
// "   Today's Quote  " for row 1, else "      " + number text of the row +
// " days ago  " cut to its rightmost 18 characters.
std::string chartRowLabel(int row);
Pieces chartRow(int row, float value, const ChartScale& scale);

PromptEntry analysisCommand(GameState& g);          // A: 59-day history of one company
PromptEntry chartCommand(GameState& g);             // G: 15-day bar chart of one company
PromptEntry marketStatisticsCommand(GameState& g);  // D: the market index and its history
