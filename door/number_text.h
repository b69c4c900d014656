#pragma once
// Number texts as the door prints them, shared by all three programs.

#include <string>
#include <string_view>

// The standard text of a 4-byte real: a blank (or "-"), at most 7 significant
// digits, no zero before the point, exponent form past 7 digits ("1.234568E+07").
std::string numberText(float value);

// `decimals` (1, 2 or 3) cut, not rounded; width > 0 right-aligns (a longer
// text keeps its rightmost characters); width above 99 also puts "+" before a
// positive value.
std::string formatFixed(float value, int decimals, int width);
inline std::string formatFixed1(float value, int width) { return formatFixed(value, 1, width); }
inline std::string formatFixed2(float value, int width) { return formatFixed(value, 2, width); }
inline std::string formatFixed3(float value, int width) { return formatFixed(value, 3, width); }

// The value rounded down to a whole number, without the leading blank; width > 0 right-aligns.
std::string formatWhole(float value, int width);

// The numeric value of a text: blanks ignored, the leading number (sign,
// digits, point, E/D exponent), 0 when the text does not begin with one.
double numericValue(std::string_view text);
