#include "web/site_figures.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "door/number_text.h"

namespace {

// A width above 99 asks for the "+" of a positive value; the 100 itself is no width.
constexpr int kSignedNoWidth = 100;

int slotBefore(int slot) { return slot <= 1 ? kHistorySlots : slot - 1; }

float slotValue(const PriceHistory& history, int slot) { return history[static_cast<std::size_t>(slot - 1)]; }

void appendSign(std::string& text, float value, bool plusSign) {
  if (value < 0) text += '-';
  if (value > 0 && plusSign) text += '+';
}

// A whole number of thousandths below 10,000 (every price in eighths is):
// its 7 significant digits are all there is to it.
bool quickThousandths(float value, int decimals, bool plusSign, std::string& text) {
  const double thousandths = static_cast<double>(value) * 1000;  // exact: a float times 1000 fits a double
  if (!(std::fabs(thousandths) < 1e7) || thousandths != std::floor(thousandths)) return false;
  const long magnitude = static_cast<long>(std::fabs(thousandths));
  appendSign(text, value, plusSign);
  const long whole = magnitude / 1000;
  // No zero before the point below 1, as the number texts have it, but "0.00" for zero itself.
  if (whole != 0 || magnitude == 0) text += std::to_string(whole);
  text += '.';
  const long fraction = magnitude % 1000;
  text += static_cast<char>('0' + fraction / 100);
  text += static_cast<char>('0' + fraction / 10 % 10);
  if (decimals == 3) text += static_cast<char>('0' + fraction % 10);
  return true;
}

using Wide = unsigned __int128;

constexpr std::array<Wide, 40> powers(Wide base) {
  std::array<Wide, 40> p{};
  p[0] = 1;
  for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * base;
  return p;
}
constexpr std::array<Wide, 40> kPowersOf5 = powers(5);
constexpr std::array<Wide, 40> kPowersOf10 = powers(10);
constexpr std::array<float, 7> kFloatPowersOf10 = {1, 10, 100, 1000, 10000, 100000, 1000000};

// Any value from 1 to below 10,000,000 (money, rates): its exact decimal
// expansion, rounded half up to 7 significant digits, then cut, as the number
// texts do it, in whole-number arithmetic.
bool quickFromOne(float value, int decimals, bool plusSign, std::string& text) {
  const float magnitude = std::fabs(value);
  if (!(magnitude >= 1.0f && magnitude < 1e7f)) return false;
  int exponent = 0;
  const float fraction = std::frexp(magnitude, &exponent);
  // magnitude = mantissa / 2^shift = mantissa * 5^shift / 10^shift exactly; 0 <= shift < 24 from 1 up.
  const auto mantissa = static_cast<std::uint32_t>(std::ldexp(fraction, 24));
  const int shift = 24 - exponent;
  Wide digits = shift >= 0 ? Wide{mantissa} * kPowersOf5[static_cast<std::size_t>(shift)]
                           : Wide{mantissa} << -shift;
  int places = shift > 0 ? shift : 0;  // decimal places of `digits`
  // digits / 10^places is the magnitude, so its digits are the whole part's and the places.
  int wholeDigits = 1;
  while (wholeDigits < 7 && magnitude >= kFloatPowersOf10[static_cast<std::size_t>(wholeDigits)]) ++wholeDigits;
  const int count = wholeDigits + places;
  if (count > 7) {
    const int dropped = count - 7;
    if (count <= 19) {  // the usual money values: no wide division
      const auto narrow = static_cast<std::uint64_t>(digits);
      const auto unit = static_cast<std::uint64_t>(kPowersOf10[static_cast<std::size_t>(dropped)]);
      const std::uint64_t kept = narrow / unit;
      digits = kept + ((narrow - kept * unit) * 2 >= unit ? 1 : 0);
    } else {
      const Wide unit = kPowersOf10[static_cast<std::size_t>(dropped)];
      const Wide kept = digits / unit;
      digits = kept + ((digits - kept * unit) * 2 >= unit ? 1 : 0);
    }
    places -= dropped;
  }
  // A value of at least 1 has more digits than places, so at most 6 places are left.
  auto rounded = static_cast<std::uint64_t>(digits);
  for (; places < 0; ++places) rounded *= 10;
  const auto scale = static_cast<std::uint64_t>(kPowersOf10[static_cast<std::size_t>(places)]);
  const std::uint64_t whole = rounded / scale;
  if (whole >= 10000000) return false;  // rounded up to 8 digits: the number text turns to exponent form
  appendSign(text, value, plusSign);
  text += std::to_string(whole);
  text += '.';
  std::uint64_t rest = rounded % scale;
  for (int k = 0; k < decimals; ++k) {
    if (places > 0) {
      const std::uint64_t unit = static_cast<std::uint64_t>(kPowersOf10[static_cast<std::size_t>(--places)]);
      text += static_cast<char>('0' + rest / unit);
      rest %= unit;
    } else {
      text += '0';
    }
  }
  return true;
}

// The text formatFixed gives `value` with `decimals` (2 or 3) places, made
// without its general way for the values the pages show by the thousand.
bool quickFixed(float value, int decimals, bool plusSign, std::string& text) {
  return quickThousandths(value, decimals, plusSign, text) || quickFromOne(value, decimals, plusSign, text);
}

}  // namespace

std::string priceText(float value) {
  std::string text;
  return quickFixed(value, 2, false, text) ? text : formatFixed2(value, 0);
}

std::string changeText(float change) {
  if (change == 0) return "NC";
  std::string text;
  return quickFixed(change, 3, true, text) ? text : formatFixed3(change, kSignedNoWidth);
}

std::string wholeText(float value) { return formatWhole(value, 0); }

std::vector<float> historyOldestFirst(const PriceHistory& history, int currentSlot) {
  std::vector<float> values(kHistorySlots);
  int slot = currentSlot;
  for (int k = kHistorySlots - 1; k >= 0; --k) {
    values[static_cast<std::size_t>(k)] = slotValue(history, slot);
    slot = slotBefore(slot);
  }
  return values;
}

float yesterdayValue(const PriceHistory& history, int currentSlot) {
  return slotValue(history, slotBefore(currentSlot));
}
