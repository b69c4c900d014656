#pragma once
// A price history drawn as a line chart in SVG, for inside a page: no script,
// no font of its own, scaled to the lowest and highest value shown.

#include <string>
#include <vector>

// The chart of `oldestFirst` (at least two values) inside a <figure>, with
// `description` (safe HTML) as its accessible name and its caption. The line
// runs left to right from the oldest value to today's.
std::string priceChart(const std::vector<float>& oldestFirst, const std::string& description);
