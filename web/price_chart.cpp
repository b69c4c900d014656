#include "web/price_chart.h"

#include <algorithm>
#include <cmath>

#include "web/site_figures.h"

namespace {

// The drawing's own units; the stylesheet scales it to the page's width.
// Narrow enough that its labels stay legible on a phone.
constexpr double kLeft = 84;   // room for the highest and lowest value, "99999.87" and the like
constexpr double kTop = 12;
constexpr double kWidth = 388;
constexpr double kHeight = 180;
constexpr const char* kViewBox = "0 0 480 228";

// To a tenth of a unit, the drawing's own units being far finer than a pixel.
void appendCoordinate(std::string& out, double value) {
  const long tenths = std::lround(value * 10);
  if (tenths < 0) out += '-';
  const long magnitude = tenths < 0 ? -tenths : tenths;
  out += std::to_string(magnitude / 10);
  out += '.';
  out += static_cast<char>('0' + magnitude % 10);
}

void appendLabel(std::string& out, double x, double y, const char* anchor, const std::string& text) {
  out += "<text x=\"";
  appendCoordinate(out, x);
  out += "\" y=\"";
  appendCoordinate(out, y);
  out += "\" text-anchor=\"";
  out += anchor;
  out += "\">";
  out += text;
  out += "</text>";
}

}  // namespace

std::string priceChart(const std::vector<float>& oldestFirst, const std::string& description) {
  const auto [lowest, highest] = std::minmax_element(oldestFirst.begin(), oldestFirst.end());
  double low = *lowest;
  double high = *highest;
  if (high == low) {  // a flat line goes through the middle
    low -= 0.5;
    high += 0.5;
  }
  const double xStep = kWidth / static_cast<double>(oldestFirst.size() - 1);
  std::string svg;
  svg.reserve(1400);
  svg += "<figure>\n<svg class=\"chart\" viewBox=\"";
  svg += kViewBox;
  svg += "\" role=\"img\" aria-labelledby=\"chart-title\"><title id=\"chart-title\">";
  svg += description;
  svg += "</title>\n<rect x=\"";
  appendCoordinate(svg, kLeft);
  svg += "\" y=\"";
  appendCoordinate(svg, kTop);
  svg += "\" width=\"";
  appendCoordinate(svg, kWidth);
  svg += "\" height=\"";
  appendCoordinate(svg, kHeight);
  svg += "\"/>\n";
  appendLabel(svg, kLeft - 6, kTop + 5, "end", priceText(*highest));
  appendLabel(svg, kLeft - 6, kTop + kHeight + 5, "end", priceText(*lowest));
  appendLabel(svg, kLeft, kTop + kHeight + 24, "start",
              std::to_string(oldestFirst.size() - 1) + " days ago");
  appendLabel(svg, kLeft + kWidth, kTop + kHeight + 24, "end", "Today");
  svg += "\n<polyline points=\"";
  for (std::size_t k = 0; k < oldestFirst.size(); ++k) {
    if (k != 0) svg += ' ';
    appendCoordinate(svg, kLeft + xStep * static_cast<double>(k));
    svg += ',';
    appendCoordinate(svg, kTop + kHeight * (high - oldestFirst[k]) / (high - low));
  }
  svg += "\"/>\n</svg>\n<figcaption>";
  svg += description;
  svg += "</figcaption>\n</figure>\n";
  return svg;
}
