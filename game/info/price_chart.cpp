/*
 * Works out the scale of a company's bar chart and turns each price into a labelled, coloured bar.
 * chartScale runs first over the price ring; chartRow then uses its low end and step for every
 * bar.
 */
#include "game/info/price_chart.h"

#include <algorithm>
#include <cmath>

#include "door/number_text.h"
#include "game/info/price_ring.h"

ChartScale chartScale(const PriceHistory& history, int currentSlot) {
  ChartScale scale;
  int slot = currentSlot;
  scale.low = scale.high = slotValue(history, slot);
  for (int back = 1; back <= kChartRows; ++back) {
    slot = previousSlot(slot);
    scale.high = std::max(scale.high, slotValue(history, slot));
    scale.low = std::min(scale.low, slotValue(history, slot));
  }
  scale.low = scale.low - 0.5f;
  scale.high = scale.high + 0.5f;
  float range = scale.high - scale.low;
  scale.step = 0.125f;
  // Up to a range of 30 these choices keep the whole scale within 60 steps; beyond that the step
  // stays 1 and the bars grow with the range.
  if (range > 7.5f) scale.step = 0.25f;
  if (range > 15) scale.step = 0.5f;
  if (range > 30) scale.step = 1;
  return scale;
}

int chartBarLength(float value, const ChartScale& scale) {
  float steps = (value - scale.low) / scale.step;
  return static_cast<int>(std::floor(steps));
}

char chartShade(int row) {
  // The shade counter starts at 2 and moves on before every row: 3, 1, 2, 3, ...
  int counter = (row + 1) % 3 + 1;
  // Codes 176 to 178 lie beyond a signed char's range, so the result can compare as negative where
  // char is signed.
  return static_cast<char>(175 + counter);
}

std::string chartRowLabel(int row) {
  if (row == 1) return "   Today's Quote  ";
  return rightAligned("      " + numberText(static_cast<float>(row)) + " days ago  ", 18);
}

Pieces chartRow(int row, float value, const ChartScale& scale) {
  int length = std::max(0, chartBarLength(value, scale));
  return {{chartRowLabel(row), 0},
          {std::string(length, chartShade(row)) + " ", 2},
          {formatFixed2(value, 0), 3}};
}
