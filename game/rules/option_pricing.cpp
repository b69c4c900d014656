#include "game/rules/option_pricing.h"

#include <cmath>

#include "game/rules/option_kind.h"
#include "market/price_rule.h"

namespace {

constexpr int kExpiryDayOfMonth = 15;
constexpr float kEighth = 0.125f;
constexpr std::array<int, 12> kDaysBeforeMonth = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr std::array<const char*, 12> kMonthNames = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Two-digit years, so every fourth one is a leap year, 2000 and 2100 alike.
bool isLeapYear(int twoDigitYear) { return twoDigitYear % 4 == 0; }

int dayOfYear(int month, int day, int twoDigitYear) {
  int days = day + kDaysBeforeMonth[month - 1];
  if (isLeapYear(twoDigitYear) && month > 2) ++days;
  return days;
}

// Out of the money a series is never quoted below an eighth, plus an eighth per month left.
float atLeastAnEighth(float premium, int days) {
  if (premium < kEighth) return std::floor(static_cast<float>(days) / 30.0f) * kEighth + kEighth;
  return premium;
}

}  // namespace

std::string monthName(int month) {
  if (month < 1 || month > 12) return "";
  return kMonthNames[month - 1];
}

bool isOptionable(float price) { return price >= 20.0f; }

// The highest of them is what bounds a company's price (market/price_rule.h).
std::array<int, 3> offeredStrikes(float price) {
  int lowest = static_cast<int>(std::floor(price / static_cast<float>(kStrikeStep))) * kStrikeStep;
  return {lowest, lowest + kStrikeStep, lowest + kHighestStrikeAbove};
}

int offeredExpiry(int choice, int month, int day) {
  // From the 15th on this month's series have expired, so the offer starts with next month.
  int expiry = day < kExpiryDayOfMonth ? month + choice - 1 : month + choice;
  if (expiry > 12) expiry -= 12;
  return expiry;
}

int daysToExpiry(int expiryMonth, int month, int day, int year) {
  int y = year % 100;
  int today = dayOfYear(month, day, y);
  // No year is stored with a holding: an earlier month than this one means next year's.
  bool nextYear = expiryMonth < month;
  int expiryYear = nextYear ? y + 1 : y;
  int expiry = dayOfYear(expiryMonth, kExpiryDayOfMonth, expiryYear);
  if (nextYear) expiry += isLeapYear(y) ? 366 : 365;
  return expiry - today;
}

float callPremium(float stockPrice, float strike, int days, int trend) {
  float s = stockPrice, k = strike, d = static_cast<float>(days), t = static_cast<float>(trend);
  if (s > k) return (s - k) + (std::floor(s * d / 120.0f) + t) * kEighth;
  float leverage = s / 4.0f - k + s + t;
  return atLeastAnEighth(std::floor(leverage * d / 30.0f) * kEighth, days);
}

float putPremium(float stockPrice, float strike, int days, int trend) {
  float s = stockPrice, k = strike, d = static_cast<float>(days), t = static_cast<float>(trend);
  if (s < k) return (k - s) + (std::floor(k * d / 120.0f) - t) * kEighth;
  float leverage = k / 4.0f + (k - s - t);
  return atLeastAnEighth(std::floor(leverage * d / 30.0f) * kEighth, days);
}

float seriesPremium(const Market& m, const OptionPosition& holding, const ClockReading& today) {
  return seriesPremium(readCompany(m, holding.company), holding, today);
}

float seriesPremium(const CompanyRecord& company, const OptionPosition& holding, const ClockReading& today) {
  int days = daysToExpiry(holding.expiryMonth, today.month, today.day, today.year);
  float strike = static_cast<float>(holding.strike);
  if (isCall(holding)) return callPremium(company.price, strike, days, company.trend);
  return putPremium(company.price, strike, days, company.trend);
}
