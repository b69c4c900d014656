#pragma once
// The figures of the pages, in the number texts the door shows them in.

#include <string>
#include <vector>

#include "market/records.h"

// Dollars with two decimals cut, as the quotes show them: "12.50", ".50", "-3.25".
std::string priceText(float value);
// The change since the day before: "NC" for none, else three decimals with
// the sign, "+.125", "-1.500".
std::string changeText(float change);
// A whole number, rounded down: "32000".
std::string wholeText(float value);

// The 60 values of a price ring from the oldest day to today (`currentSlot`).
std::vector<float> historyOldestFirst(const PriceHistory& history, int currentSlot);
// The company's value in the slot before today: what its change is measured from.
float yesterdayValue(const PriceHistory& history, int currentSlot);
