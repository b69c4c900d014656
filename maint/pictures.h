#pragma once
// Number pictures of the bulletins and the status block: "###.#",
// "######.##", "#####", "###".

#include <string>

// The value rounded (halves away from zero) to `decimals` places and
// right-aligned in `width` characters, a minus sign taking one position. A
// value too wide for its picture is shown whole, so the field grows rather than
// showing a wrong number; so are NaN and infinities ("nan", "inf", "-inf").
std::string pictureText(float value, int width, int decimals);

// A whole number in the picture of `width` "#" (its digits, right-aligned; wider ones whole).
std::string wholePicture(int value, int width);
// numberText of a whole number: a blank or minus sign, then its digits.
std::string wholeNumberText(int value);

inline std::string moneyPicture(float value) { return pictureText(value, 9, 2); }   // "######.##"
inline std::string primeRatePicture(float value) { return pictureText(value, 5, 1); } // "###.#"
