#pragma once
// The arithmetic and matching rules of the options exchange, apart from any
// screen or file, so that each can be checked on its own.

#include <cstdint>
#include <optional>
#include <string>

#include "game/dialogue/quantity_question.h"
#include "game/rules/commission.h"
#include "game/rules/game_rules.h"
#include "game/rules/option_kind.h"
#include "market/records.h"

constexpr int kMostOptionsPerTrade = 32000;
constexpr int kMostOptionsPerRecord = 32000;

// Lots of 100 whose cost with commission stays below half the buying power.
// A series priced at nothing or less cannot be bought at all (the count would
// never end).
std::int64_t affordableOptions(float premium, float buyingPower);

// A positive whole number of lots; zero, negative or broken amounts are not.
bool isOptionRoundLot(float quantity);

// The answers of the quantity prompts, in the order each makes its checks: 0
// goes back, anything else not a round lot within the limits is refused.
QuantityVerdict checkOptionPurchaseQuantity(float answer, std::int64_t affordable);
QuantityVerdict checkOptionSaleQuantity(float answer, int held);

// The series a purchase is for.
struct OptionSeries {
  int company = 0;
  OptionKind kind = OptionKind::call;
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
  std::optional<OptionKind> kind;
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
