/*
 * Pins down how single-precision numbers become text and how typed text becomes a number. Tables
 * of exact results cover the free form (numberText), the fixed-decimal forms, the whole-number
 * form and the parser numericValue. A final sweep over pseudo-random bit patterns checks the shape
 * of the free form and reads each text back with strtod, which catches digit errors that the
 * tables do not list.
 */
#include "door/number_text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace number_text_test {

struct TextCase {
  float value;
  const char* text;
};

// The first character is a minus or a blank, and there is no zero in front of the point. A number
// that fits in seven digits is written plainly, otherwise with an exponent: 0.0000001 needs seven
// places and stays ".0000001", while 0.01234567 needs eight and becomes "1.234567E-02". Infinity
// is written as the largest float and NaN as 0.
TEST(NumberText, StandardTexts) {
  const TextCase cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {3.0f, " 3"},
      {-3.0f, "-3"},
      {0.5f, " .5"},
      {-0.25f, "-.25"},
      {0.1f, " .1"},
      {-0.1f, "-.1"},
      {0.3f, " .3"},
      {1.1f, " 1.1"},
      {2.675f, " 2.675"},
      {1234.567f, " 1234.567"},
      {123.4567f, " 123.4567"},
      {10000.0f, " 10000"},
      {9999999.0f, " 9999999"},
      {10000000.0f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {-12345678.0f, "-1.234568E+07"},
      {99999999.0f, " 1E+08"},
      {9999999.5f, " 1E+07"},          // rounding carries into the eighth digit
      {1234567.5f, " 1234568"},
      {1234566.5f, " 1234567"},        // a tie rounds up, not to even
      {0.99999994f, " .9999999"},      // just below one
      {0.0999999940f, " 9.999999E-02"},  // just below a power of ten: eight places
      {99999.99f, " 99999.99"},
      {999999.94f, " 999999.9"},
      {0.1234567f, " .1234567"},
      {0.01234567f, " 1.234567E-02"},
      {0.0000001f, " .0000001"},
      {0.00000015f, " 1.5E-07"},
      {-0.00000015f, "-1.5E-07"},
      {0.001f, " .001"},
      {1e-10f, " 1E-10"},
      {1.5e20f, " 1.5E+20"},
      {std::numeric_limits<float>::max(), " 3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
      {std::numeric_limits<float>::min(), " 1.175494E-38"},
      {std::numeric_limits<float>::infinity(), " 3.402823E+38"},
      {-std::numeric_limits<float>::infinity(), "-3.402823E+38"},
      {std::numeric_limits<float>::quiet_NaN(), " 0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(numberText(c.value), c.text) << "value " << c.value;
  }
}

struct FixedCase {
  float value;
  int decimals;
  int width;
  std::string text;
};

// A width of 100 or more asks for a plus sign, and the rest is the real width: 108 is eight
// columns with a sign. Surplus decimals are cut, not rounded, so 2.679 gives "2.67". The cut works
// on the seven-digit decimal value: the float nearest 2.675 lies just below it, yet three decimals
// still give "2.675".
TEST(NumberText, FixedDecimalFormats) {
  const FixedCase cases[] = {
      {12.5f, 2, 108, "  +12.50"},
      {-3.0f, 2, 8, "   -3.00"},
      {2.679f, 2, 0, "2.67"},
      {0.5f, 2, 0, ".50"},
      {0.0f, 2, 0, "0.00"},
      {0.0f, 2, 105, " 0.00"},          // zero gets no plus sign
      {-1.5f, 1, 0, "-1.5"},
      {-0.25f, 1, 0, "-.2"},
      {-0.005f, 2, 0, "-.00"},
      {0.1f, 3, 0, ".100"},
      {1.999f, 1, 0, "1.9"},
      {2.675f, 3, 0, "2.675"},
      {1234.567f, 2, 10, "   1234.56"},
      {12345678.0f, 2, 0, "12345680.00"},  // seven digits kept, 0 for the eighth
      {-12345678.0f, 2, 0, "-12345680.00"},
      {1.5e9f, 1, 0, "1500000000.0"},
      {0.00000015f, 3, 0, ".000"},
      {123.456f, 2, 5, "23.45"},         // a longer text keeps its rightmost characters
      {5.0f, 2, 40, std::string(25, ' ') + "5.00"},  // at most 25 blanks
      {7.25f, 3, 100, "+7.250"},
      {-7.25f, 3, 110, "    -7.250"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatFixed(c.value, c.decimals, c.width), c.text)
        << "value " << c.value << " decimals " << c.decimals << " width " << c.width;
  }
  // These wrappers fix the number of decimals and take just the value and the width; they cut in
  // the same way, so 9.99 gives "9.9".
  EXPECT_EQ(formatFixed2(1.0f, 6), "  1.00");
  EXPECT_EQ(formatFixed1(9.99f, 0), "9.9");
  EXPECT_EQ(formatFixed3(0.0625f, 6), "  .062");
}

// Whole numbers are rounded down, not towards zero, so -3.1 gives "-4" and -0.5 gives "-1". The
// result follows numberText's seven-digit rule, which is why 12345678.9 appears with an exponent.
// The decimals column of the table is not passed on here.
TEST(NumberText, WholeNumberFormat) {
  const FixedCase cases[] = {
      {3.9f, 0, 0, "3"},
      {-3.1f, 0, 0, "-4"},
      {-0.5f, 0, 0, "-1"},
      {0.99f, 0, 0, "0"},
      {1234.5f, 0, 8, "    1234"},
      {12345678.9f, 0, 0, "1.234568E+07"},
      {42.0f, 0, 108, std::string(25, ' ') + "42"},  // no plus sign, no special width
      {-17.0f, 0, 5, "  -17"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatWhole(c.value, c.width), c.text) << "value " << c.value << " width " << c.width;
  }
}

// Blanks are skipped even between digits, and reading stops at the first character that cannot
// continue the number, so "1.2.3" gives 1.2. "D" marks an exponent as "E" does, and an exponent
// without digits is ignored. Text that does not begin with a number gives 0.
TEST(NumberText, NumericValueOfText) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"", 0},          {"abc", 0},      {"200", 200},     {" 1 2 3 ", 123},
      {"-5", -5},       {"- 5", -5},     {"+7", 7},        {".5", 0.5},
      {"3.25x", 3.25},  {"1.2.3", 1.2},  {"1E3", 1000},    {"1e3", 1000},
      {"2D2", 200},     {"1E", 1},       {"1E+", 1},       {"1.5E-2", 0.015},
      {"IBM", 0},       {"B 200", 0},    {"1000001", 1000001}, {".", 0},
      {"-", 0},         {"12;Y", 12},    {"5-3", 5},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(numericValue(c.text), c.value) << "text \"" << c.text << "\"";
  }
}

// Over floats of every magnitude: the text has the standard shape, at most 7
// significant digits, and reads back within half a unit of its 7th digit.
TEST(NumberText, AnyFloatReadsBackWithinSevenDigits) {
  std::uint32_t bits = 0x12345678u;
  for (int i = 0; i < 100000; ++i) {
    // Unsigned arithmetic wraps at 32 bits, so the sequence is well defined and the same in each
    // run, and a failure can be repeated.
    bits = bits * 1664525u + 1013904223u;  // a fixed sequence of bit patterns
    const float v = std::bit_cast<float>(bits);
    // Infinities, NaN and zero have fixed texts, checked in the table above, and the error bound
    // below means nothing for them.
    if (!std::isfinite(v) || v == 0.0f) continue;
    const std::string t = numberText(v);
    ASSERT_EQ(t[0], v < 0 ? '-' : ' ') << t;
    const std::string body = t.substr(1);
    ASSERT_FALSE(body.size() > 1 && body[0] == '0') << "zero before the point: " << t;
    const std::size_t e = body.find('E');
    const std::string mantissa = body.substr(0, e);
    int digits = 0;
    for (char c : mantissa) digits += (c >= '0' && c <= '9') ? 1 : 0;
    std::string significant = mantissa;
    significant.erase(std::remove(significant.begin(), significant.end(), '.'), significant.end());
    // Zeros in front are not significant: ".0000001" is reduced to "1".
    significant.erase(0, significant.find_first_not_of('0'));
    ASSERT_LE(significant.size(), 7u) << t;
    if (e != std::string::npos) {
      // Two exponent digits are enough, as a float's powers of ten run from -45 to +38.
      ASSERT_EQ(body.size() - e, 4u) << t;  // E, sign, two digits
      ASSERT_TRUE(mantissa.size() == 1 || mantissa[1] == '.') << t;
    } else {
      // Without an exponent, zeros after the point count as digits too, so a value needing an
      // eighth place must have taken the other form.
      ASSERT_LE(digits, 7) << t;
    }
    const double back = std::strtod(body.c_str(), nullptr);
    const double magnitude = std::fabs(static_cast<double>(v));
    // The size of one step in the seventh digit: for 1234.567 the logarithm's floor is 3, so the
    // unit is 10^-3 and the text may be off by 0.0005. The factor just above 1 in the check allows
    // for rounding in this arithmetic.
    const double unit = std::pow(10.0, std::floor(std::log10(back)) - 6);
    ASSERT_LE(std::fabs(back - magnitude), 0.5 * unit * (1 + 1e-9)) << t << " for " << v;
  }
}

}  // namespace number_text_test
