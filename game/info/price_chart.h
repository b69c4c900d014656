#pragma once
// The 15-day bar chart of one company: its scale and its rows.

#include <string>

#include "game/dialogue/screen_pieces.h"
#include "market/records.h"

struct ChartScale {
  float low = 0;
  float high = 0;
  float step = 0.125f;
};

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

constexpr int kChartRows = 15;
