#include "door/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr int kSignificantDigits = 7;
constexpr int kMaxPadding = 25;

// A positive magnitude as up to 7 significant digits d1 d2 ... times
// 10^exponent with the point after d1; trailing zeros dropped.
struct Digits {
  std::string digits;
  int exponent = 0;
};

// A float that cannot be shown as a number: infinity saturates to the largest
// float (as an overflowed value would show), NaN counts as zero.
float showable(float value) {
  if (std::isnan(value)) return 0.0f;
  if (std::isinf(value)) {
    return value > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
  }
  return value;
}

// Rounds half up on the exact decimal expansion of the float, so results do
// not depend on the C library's tie rule.
Digits roundedDigits(float magnitude) {
  // 120 significant digits hold the exact expansion of every float; to_chars
  // gives the same digits as printf's %.119e at a fraction of its cost.
  char text[160];
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text - 1, static_cast<double>(magnitude), std::chars_format::scientific, 119);
  *written.ptr = '\0';
  // "d.ddd...e+XX": the first digit, the point, then the others.
  Digits d;
  d.exponent = std::atoi(std::strchr(text, 'e') + 1);
  d.digits.assign(1, text[0]);
  d.digits.append(text + 2, kSignificantDigits - 1);
  if (text[kSignificantDigits + 1] >= '5') {
    int i = kSignificantDigits - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      d.digits = "1" + d.digits.substr(0, kSignificantDigits - 1);
      ++d.exponent;
    }
  }
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Plain notation without a zero before the point: 1234500, 12.5, .0025.
std::string plainText(const Digits& d) {
  const int count = static_cast<int>(d.digits.size());
  if (d.exponent < 0) return "." + std::string(-d.exponent - 1, '0') + d.digits;
  const int whole = d.exponent + 1;
  if (count <= whole) return d.digits + std::string(whole - count, '0');
  return d.digits.substr(0, whole) + "." + d.digits.substr(whole);
}

bool fitsPlain(const Digits& d) {
  if (d.exponent >= 0) return d.exponent < kSignificantDigits;
  return -d.exponent - 1 + static_cast<int>(d.digits.size()) <= kSignificantDigits;
}

std::string exponentText(const Digits& d) {
  std::string t = d.digits.substr(0, 1);
  if (d.digits.size() > 1) t += "." + d.digits.substr(1);
  char tail[16];
  std::snprintf(tail, sizeof tail, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
  return t + tail;
}

std::string rightAligned(const std::string& t, int width) {
  if (width <= 0) return t;
  const std::string padded = std::string(kMaxPadding, ' ') + t;
  if (static_cast<std::size_t>(width) >= padded.size()) return padded;
  return padded.substr(padded.size() - width);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string numberText(float value) {
  value = showable(value);
  if (value == 0.0f) return " 0";
  const Digits d = roundedDigits(std::fabs(value));
  return (value < 0 ? "-" : " ") + (fitsPlain(d) ? plainText(d) : exponentText(d));
}

std::string formatFixed(float value, int decimals, int width) {
  value = showable(value);
  std::string t = "0";
  if (value != 0.0f) t = (value < 0 ? "-" : "") + plainText(roundedDigits(std::fabs(value)));
  if (width > 99) {
    width -= 100;
    if (value > 0) t = "+" + t;
  }
  std::size_t point = t.find('.');
  if (point == std::string::npos) {
    point = t.size();
    t += '.';
  }
  t += std::string(decimals, '0');
  t.resize(point + 1 + decimals);
  return rightAligned(t, width);
}

std::string formatWhole(float value, int width) {
  std::string t = numberText(std::floor(showable(value)));
  if (t[0] == ' ') t.erase(0, 1);
  return rightAligned(t, width);
}

double numericValue(std::string_view text) {
  std::string number;
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && isBlank(text[i])) ++i;
  };
  auto peek = [&]() -> char {
    skipBlanks();
    return i < text.size() ? text[i] : '\0';
  };
  auto takeDigits = [&] {
    bool any = false;
    while (isDigit(peek())) {
      number += text[i++];
      any = true;
    }
    return any;
  };
  if (peek() == '+' || peek() == '-') number += text[i++];
  bool mantissa = takeDigits();
  if (peek() == '.') {
    number += text[i++];
    mantissa = takeDigits() || mantissa;
  }
  if (!mantissa) return 0;
  const char e = peek();
  if (e == 'E' || e == 'e' || e == 'D' || e == 'd') {
    std::string exponent = "e";
    ++i;
    if (peek() == '+' || peek() == '-') exponent += text[i++];
    bool anyDigit = false;
    while (isDigit(peek())) {
      exponent += text[i++];
      anyDigit = true;
    }
    if (anyDigit) number += exponent;
  }
  return std::strtod(number.c_str(), nullptr);
}
