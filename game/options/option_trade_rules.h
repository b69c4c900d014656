#pragma once
// The arithmetic and matching rules of the options exchange, apart from any
// screen or file, so that each can be checked on its own.

#include <cstdint>
#include <optional>
#include <string>

#include "market/records.h"

constexpr int kOptionLot = 100;
constexpr int kMostOptionsPerTrade = 32000;
constexpr int kMostOptionsPerRecord = 32000;
constexpr float kOptionBuyFactor = 1.03f;     // premium plus the 3 % commission
constexpr float kOptionSellFactor = 0.97f;    // premium less the 3 % commission
constexpr float kOptionCommission = 0.03f;

// Lots of 100 whose cost with commission stays below half the buying power.
// A series priced at nothing or less cannot be bought at all (the count would
// never end).
std::int64_t affordableOptions(float premium, float buyingPower);

// A positive whole number of lots; zero, negative or broken amounts are not.
bool isOptionRoundLot(float quantity);

// The series a purchase is for.
struct OptionSeries {
  int company = 0;
  std::string kind;   // "CA" or "PU"
  int strike = 0;
  int expiryMonth = 0;
};

// True when a purchase of `quantity` of `series` by `trader` may be merged into `holding`.
bool canMergePurchase(const OptionPosition& holding, int trader, const OptionSeries& series, int quantity);
// `holding` with `quantity` more bought at `premium`: the premium paid is averaged.
OptionPosition mergedPurchase(const OptionPosition& holding, int quantity, float premium);
// A new holding of `quantity` of `series` bought at `premium`.
OptionPosition newHolding(int trader, const OptionSeries& series, int quantity, float premium);

// What the Sell branch narrows the trader's holdings of one company by; a
// condition left empty takes any value.
struct HoldingFilter {
  int company = 0;
  std::optional<int> expiryMonth;
  std::optional<double> strike;
  std::optional<std::string> kind;
};
bool inSelection(const OptionPosition& holding, int trader, const HoldingFilter& filter);

// `holding` after `quantity` of it were sold; a holding sold to nothing is freed.
OptionPosition afterSale(const OptionPosition& holding, int quantity);

// The month (1 ... 12) whose name starts the answer, or nothing.
std::optional<int> monthOfAnswer(const std::string& answer);

// The figures of one portfolio line.
struct HoldingFigures {
  float value = 0;        // quantity x premium less commission
  float cost = 0;         // quantity x premium paid with commission
  float returnPercent = 0;
};
HoldingFigures holdingFigures(int quantity, float premium, float premiumPaid);
