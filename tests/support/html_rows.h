#pragma once
// Reading the pages the site writes, as a test sees them: the cells of a
// table's body and the points of a chart.

#include <string>
#include <utility>
#include <vector>

// The cells of every body row of the first <table class="tableClass">, each
// cell's text without its tags.
std::vector<std::vector<std::string>> tableRows(const std::string& page, const std::string& tableClass);
// The (x, y) pairs of the points="..." of the first <polyline> in `page`.
std::vector<std::pair<double, double>> polylinePoints(const std::string& page);
// Whether the points are the values, oldest first, drawn left to right at an
// even step and at heights linear in the value, higher values higher up.
// Explains a mismatch in `why`.
bool pointsDrawValues(const std::vector<std::pair<double, double>>& points, const std::vector<float>& values,
                      std::string& why);
// How often `needle` occurs in `text`.
int occurrences(const std::string& text, const std::string& needle);
