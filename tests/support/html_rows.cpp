/*
 * Finds table cells, chart points and repeated text in a page by plain text searches rather than
 * an HTML parser, so the markup has to be spelled as the searches expect. Markup that is not found
 * gives an empty list, not an error. The points taken from a polyline are in the form that
 * pointsDrawValues compares with the values a chart should show.
 */
#include "tests/support/html_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tests/support/text_patterns.h"

std::vector<std::vector<std::string>> tableRows(const std::string& page, const std::string& tableClass) {
  std::vector<std::vector<std::string>> rows;
  // The closing quote is part of the search, so a table with a second class, or with another
  // attribute before class, is passed over.
  const std::size_t table = page.find("<table class=\"" + tableClass + "\"");
  if (table == std::string::npos) return rows;
  const std::size_t body = page.find("<tbody>", table);
  const std::size_t end = page.find("</tbody>", body);
  if (body == std::string::npos || end == std::string::npos) return rows;
  const std::string inside = page.substr(body, end - body);
  for (const auto& row : allMatches(inside, "<tr>(.*?)</tr>")) {
    std::vector<std::string> texts;
    for (const auto& cell : allMatches(row[1], "<td>(.*?)</td>")) {
      texts.push_back(replacePattern(cell[1], "<[^>]*>", ""));  // the cell's text without its tags
    }
    rows.push_back(texts);
  }
  return rows;
}

std::vector<std::pair<double, double>> polylinePoints(const std::string& page) {
  std::vector<std::pair<double, double>> points;
  const std::size_t line = page.find("<polyline points=\"");
  if (line == std::string::npos) return points;
  // 18 is the length of the searched text, up to and including the opening quote.
  const std::size_t start = line + 18;
  const std::string list = page.substr(start, page.find('"', start) - start);
  const char* p = list.c_str();
  while (*p) {
    char* end = nullptr;
    const double x = std::strtod(p, &end);
    // A pair without its comma ends the reading, and the pairs before it are kept.
    if (end == p || *end != ',') break;
    p = end + 1;
    const double y = std::strtod(p, &end);
    if (end == p) break;
    points.emplace_back(x, y);
    p = end;
    while (*p == ' ') ++p;
  }
  return points;
}

bool pointsDrawValues(const std::vector<std::pair<double, double>>& points, const std::vector<float>& values,
                      std::string& why) {
  if (points.size() != values.size() || points.size() < 2) {
    why = std::to_string(points.size()) + " points for " + std::to_string(values.size()) + " values";
    return false;
  }
  const double xStep = (points.back().first - points.front().first) / static_cast<double>(points.size() - 1);
  // Values 10 and 20 drawn at heights 90 and 30 give b = 60 / 10 = 6 and a = 90 + 6 * 10 = 150, so
  // 15 belongs at 150 - 6 * 15 = 60. Image heights grow downwards, hence the minus.
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  const std::size_t low = static_cast<std::size_t>(lo - values.begin());
  const std::size_t high = static_cast<std::size_t>(hi - values.begin());
  // y = a - b * value, from the lowest and the highest value; a flat line is level.
  const double b = *hi == *lo ? 0 : (points[low].second - points[high].second) / (*hi - *lo);
  const double a = points[low].second + b * *lo;
  if (xStep <= 0 || (*hi != *lo && b <= 0)) {
    why = "the line does not run left to right with higher values higher up";
    return false;
  }
  for (std::size_t k = 0; k < points.size(); ++k) {
    const double x = points[0].first + xStep * static_cast<double>(k);
    const double y = a - b * values[k];
    if (std::fabs(points[k].first - x) > 0.15 || std::fabs(points[k].second - y) > 0.15) {
      why = "point " + std::to_string(k) + " at (" + std::to_string(points[k].first) + ", " +
            std::to_string(points[k].second) + ") for the value " + std::to_string(values[k]) + ", expected (" +
            std::to_string(x) + ", " + std::to_string(y) + ")";
      return false;
    }
  }
  return true;
}

int occurrences(const std::string& text, const std::string& needle) {
  int n = 0;
  // Each search starts behind the last hit, so overlapping hits count once: "aa" occurs once in
  // "aaa".
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++n;
  return n;
}
