/*
 * Holds the rules and sums of option trading, apart from screen and market file. The purchase and
 * sale checks turn a typed quantity into a verdict for the quantity question; canMergePurchase,
 * mergedPurchase, newHolding and afterSale work out what a trade leaves in a record. inSelection
 * and monthOfAnswer serve the search for a holding to sell, and holdingFigures the portfolio
 * listing. They change none of their arguments and return new values.
 */
#include "game/options/option_trade_rules.h"

#include <cmath>

#include "game/rules/option_pricing.h"

std::int64_t affordableOptions(float premium, float buyingPower) {
  // Without this a premium of zero would keep the loop below running without end; the negated test
  // also catches a value that is not a number.
  if (!(premium > 0)) return 0;
  // Grows by a lot while the next lot would cost less than half the buying power; exactly half is
  // too much. With lots of 100, premium times factor at $2 and buying power of $1000, 100 cost
  // $200 and 200 cost $400, but 300 would cost $600, so the result is 200.
  std::int64_t n = 0;
  while (static_cast<float>(n + kLotSize) * premium * kPurchaseFactor < buyingPower / 2) n += kLotSize;
  return n;
}

bool isOptionRoundLot(float quantity) {
  if (!(quantity > 0)) return false;
  // 200 makes 2 lots and passes; 250 makes 2.5 and fails.
  float lots = quantity / kLotSize;
  return std::floor(lots) == lots;
}

namespace {

const char* const kRoundLots = "   Only round lots of 100 are allowed!";

QuantityVerdict refuse(const std::string& message) { return {QuantityOutcome::refuse, message}; }

}  // namespace

QuantityVerdict checkOptionPurchaseQuantity(float answer, std::int64_t affordable) {
  if (answer == 0) return {QuantityOutcome::back, ""};
  // The size limits come before the lot test, so 32050 gets the message about the limit. A
  // negative answer slips past both limits and is refused by the lot test.
  if (answer > kMostOptionsPerTrade) return refuse("   You can not buy more than 32000 options at a time!");
  if (answer > static_cast<float>(affordable)) return refuse("   You can not afford to buy that many!");
  if (!isOptionRoundLot(answer)) return refuse(kRoundLots);
  return {QuantityOutcome::accept, ""};
}

QuantityVerdict checkOptionSaleQuantity(float answer, int held) {
  if (answer == 0) return {QuantityOutcome::back, ""};
  // What is held is the only upper limit on a sale.
  if (answer > static_cast<float>(held)) return refuse("   You do not have that many to sell!");
  if (!isOptionRoundLot(answer)) return refuse(kRoundLots);
  return {QuantityOutcome::accept, ""};
}

bool canMergePurchase(const OptionPosition& holding, int trader, const OptionSeries& series, int quantity) {
  return holding.trader == trader && holding.company == series.company &&
         holding.quantity + quantity <= kMostOptionsPerRecord && holding.expiryMonth == series.expiryMonth &&
         holding.strike == series.strike && optionKindOf(holding) == series.kind;
}

OptionPosition mergedPurchase(const OptionPosition& holding, int quantity, float premium) {
  OptionPosition merged = holding;
  int total = holding.quantity + quantity;
  if (total > 0) {
    // The average weighted by quantity, so the cost of the holding stays the sum of what was paid:
    // 100 held at $2 and 300 bought at $4 give 1400 / 400 = $3.50.
    merged.premiumPaid = (static_cast<float>(quantity) * premium +
                          static_cast<float>(holding.quantity) * holding.premiumPaid) /
                         static_cast<float>(total);
  }
  // Fits only because callers ask canMergePurchase first, which keeps the total within the limit
  // for a record.
  merged.quantity = static_cast<std::int16_t>(total);
  return merged;
}

OptionPosition newHolding(int trader, const OptionSeries& series, int quantity, float premium) {
  OptionPosition h;
  h.trader = static_cast<std::int16_t>(trader);
  h.company = static_cast<std::int16_t>(series.company);
  h.quantity = static_cast<std::int16_t>(quantity);
  h.expiryMonth = static_cast<std::int16_t>(series.expiryMonth);
  h.strike = static_cast<std::int16_t>(series.strike);
  h.kind = optionKindField(series.kind);
  h.premiumPaid = premium;
  return h;
}

bool inSelection(const OptionPosition& holding, int trader, const HoldingFilter& filter) {
  // Trader, company and a quantity above zero are required; the tests below apply only to fields
  // the filter has set.
  if (holding.trader != trader || holding.quantity <= 0 || holding.company != filter.company) return false;
  if (filter.expiryMonth && holding.expiryMonth != *filter.expiryMonth) return false;
  // Stored exercise prices are whole numbers, so a typed 42.5 matches none instead of being
  // rounded.
  if (filter.strike && static_cast<double>(holding.strike) != *filter.strike) return false;
  if (filter.kind && optionKindOf(holding) != *filter.kind) return false;
  return true;
}

OptionPosition afterSale(const OptionPosition& holding, int quantity) {
  OptionPosition left = holding;
  left.quantity = static_cast<std::int16_t>(holding.quantity - quantity);
  // A holding sold out is replaced by a blank record, so its old series and premium do not linger.
  if (left.quantity == 0) left = OptionPosition{};
  return left;
}

std::optional<int> monthOfAnswer(const std::string& answer) {
  // Only the first three characters count, so MARCH is looked up as MAR; the compare takes case
  // into account.
  std::string start = answer.substr(0, 3);
  for (int month = 1; month <= 12; ++month) {
    if (monthName(month) == start) return month;
  }
  return std::nullopt;
}

HoldingFigures holdingFigures(int quantity, float premium, float premiumPaid) {
  HoldingFigures f;
  // Value is taken after the sale factor and cost with the purchase factor, so the return includes
  // the charges of both trades. A value of 150 on a cost of 100 gives 50 percent.
  f.value = static_cast<float>(quantity) * premium * kSaleFactor;
  f.cost = static_cast<float>(quantity) * premiumPaid * kPurchaseFactor;
  // Nothing paid (a holding written by hand or by another tool): no return, as for shares.
  if (f.cost != 0) f.returnPercent = (f.value - f.cost) * 100 / f.cost;
  return f;
}
