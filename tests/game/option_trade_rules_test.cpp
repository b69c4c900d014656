/*
 * Checks the option trading rules as direct calls on records built in memory, without a market
 * folder or a running program. Holdings come from holding(), which hands its arguments to
 * builtOption, and the series and filters they are matched against are filled in by hand. The
 * purchase side runs from the affordable count through the quantity check to a merged or new
 * record; the sale side runs from narrowing the selection through the quantity check to a reduced
 * or freed record. The tests share no state, so their order does not matter.
 */
#include "game/options/option_trade_rules.h"
#include "tests/support/market_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace option_trade_rules_test {

// The expected count is the largest multiple of 100 whose cost with 3 percent commission stays
// strictly below half the buying power. At 0.125 with 20000, 77600 options cost 9991, while 77700
// would cost 10003.875 and pass 10000.
TEST(OptionTradeRules, AffordableQuantityStaysBelowHalfTheBuyingPower) {
  struct Case {
    float premium;
    float buyingPower;
    std::int64_t expected;
  };
  const std::vector<Case> cases = {
      {2.0f, 1000.0f, 200},     // 300 would cost 618, not below 500
      {1.0f, 200.0f, 0},        // 100 would cost 103, not below 100
      {1.0f, 206.01f, 100},     // 103 just below 103.005
      {1.0f, 206.0f, 0},        // 103 equal to half: not below
      {0.125f, 0.0f, 0},
      {0.125f, 20000.0f, 77600},  // no cap at 32000 in the count itself
      {0.0f, 20000.0f, 0},      // a series priced at nothing cannot be bought
      {-0.25f, 20000.0f, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(affordableOptions(c.premium, c.buyingPower), c.expected)
        << "premium " << c.premium << " buying power " << c.buyingPower;
  }
}

// Zero is a multiple of 100 and still no round lot, and 100.5 must be refused rather than cut to
// 100.
TEST(OptionTradeRules, RoundLotsArePositiveWholeHundreds) {
  for (float ok : {100.0f, 200.0f, 32000.0f}) EXPECT_TRUE(isOptionRoundLot(ok)) << ok;
  for (float bad : {0.0f, 150.0f, 250.0f, 99.0f, 100.5f, -100.0f, -200.0f}) EXPECT_FALSE(isOptionRoundLot(bad)) << bad;
}

OptionPosition holding(int trader, int company, int quantity, int month, int strike, const char* kind, float paid) {
  return builtOption(trader, company, quantity, month, strike, kind, paid);
}

TEST(OptionTradeRules, QuantityAnswersOfThePurchaseAndTheSale) {
  struct Case {
    float answer;
    QuantityOutcome outcome;
    std::string message;
  };
  // Purchases are checked against 600 affordable options. 32100 breaks both limits and gets the
  // 32000 message, so that limit has to be tested before the affordable count. NAN compares false
  // with either limit, which leaves the round-lot check to refuse it.
  const std::string kRoundLots = "   Only round lots of 100 are allowed!";
  const std::vector<Case> purchase = {
      {0, QuantityOutcome::back, ""},
      {32100, QuantityOutcome::refuse, "   You can not buy more than 32000 options at a time!"},
      {700, QuantityOutcome::refuse, "   You can not afford to buy that many!"},
      {150, QuantityOutcome::refuse, kRoundLots},
      {-100, QuantityOutcome::refuse, kRoundLots},
      {NAN, QuantityOutcome::refuse, kRoundLots},
      {600, QuantityOutcome::accept, ""},
  };
  for (const Case& c : purchase) {
    QuantityVerdict v = checkOptionPurchaseQuantity(c.answer, 600);
    EXPECT_EQ(v.outcome, c.outcome) << "purchase of " << c.answer;
    EXPECT_EQ(v.message, c.message) << "purchase of " << c.answer;
  }
  // The limit here is the 300 options owned. -100 lies below it, so the round-lot check has to
  // catch the sign.
  const std::vector<Case> sale = {
      {0, QuantityOutcome::back, ""},
      {400, QuantityOutcome::refuse, "   You do not have that many to sell!"},
      {250, QuantityOutcome::refuse, kRoundLots},
      {-100, QuantityOutcome::refuse, kRoundLots},
      {300, QuantityOutcome::accept, ""},
  };
  for (const Case& c : sale) {
    QuantityVerdict v = checkOptionSaleQuantity(c.answer, 300);
    EXPECT_EQ(v.outcome, c.outcome) << "sale of " << c.answer;
    EXPECT_EQ(v.message, c.message) << "sale of " << c.answer;
  }
}

TEST(OptionKinds, TheRecordFieldIsCaOrPuAndAnythingElseIsNoKind) {
  EXPECT_EQ(optionKindField(OptionKind::call), "CA");
  EXPECT_EQ(optionKindField(OptionKind::put), "PU");
  const std::vector<std::pair<std::string, std::optional<OptionKind>>> fields = {
      {"CA", OptionKind::call}, {"PU", OptionKind::put}, {"  ", std::nullopt},
      {"ca", std::nullopt},     {"XY", std::nullopt},     {"C ", std::nullopt},
  };
  for (const auto& [field, kind] : fields) {
    OptionPosition h;
    h.kind = field;
    EXPECT_EQ(optionKindOf(h), kind) << field;
    // For an unknown field the expected kind is empty, and an empty optional does not equal call,
    // so isCall must answer false.
    EXPECT_EQ(isCall(h), kind == OptionKind::call) << field;
  }
}

TEST(OptionTradeRules, MergingNeedsTheSameTraderAndSeriesAndRoomBelow32001) {
  // OptionSeries takes the strike before the month, while holding() takes the month before the
  // strike.
  const OptionSeries series{3, OptionKind::call, 30, 5};
  EXPECT_TRUE(canMergePurchase(holding(2, 3, 100, 5, 30, "CA", 2), 2, series, 300));
  EXPECT_TRUE(canMergePurchase(holding(2, 3, 31900, 5, 30, "CA", 2), 2, series, 100));  // exactly 32000
  EXPECT_FALSE(canMergePurchase(holding(2, 3, 31901, 5, 30, "CA", 2), 2, series, 100));
  EXPECT_FALSE(canMergePurchase(holding(2, 3, 32000, 5, 30, "CA", 2), 2, series, 100));
  // From here on a single field differs in each case and 100 + 100 leaves plenty of room, so a
  // refusal can come only from that field.
  EXPECT_FALSE(canMergePurchase(holding(4, 3, 100, 5, 30, "CA", 2), 2, series, 100));   // another trader
  EXPECT_FALSE(canMergePurchase(holding(2, 4, 100, 5, 30, "CA", 2), 2, series, 100));   // another stock
  EXPECT_FALSE(canMergePurchase(holding(2, 3, 100, 6, 30, "CA", 2), 2, series, 100));   // another month
  EXPECT_FALSE(canMergePurchase(holding(2, 3, 100, 5, 40, "CA", 2), 2, series, 100));   // another strike
  EXPECT_FALSE(canMergePurchase(holding(2, 3, 100, 5, 30, "PU", 2), 2, series, 100));   // another kind
}

TEST(OptionTradeRules, MergingAveragesThePremiumPaid) {
  // The average is weighted by quantity: (100 x 2.00 + 300 x 1.00) / 400 = 1.25.
  OptionPosition merged = mergedPurchase(holding(2, 3, 100, 5, 30, "CA", 2.0f), 300, 1.0f);
  EXPECT_EQ(merged.quantity, 400);
  EXPECT_FLOAT_EQ(merged.premiumPaid, 1.25f);
  EXPECT_EQ(merged.trader, 2);
  EXPECT_EQ(merged.strike, 30);
}

TEST(OptionTradeRules, ANewHoldingCarriesTheSeriesAndPremium) {
  // The numbers all differ, so two fields filled the wrong way round would show up.
  OptionPosition h = newHolding(7, OptionSeries{5, OptionKind::put, 40, 12}, 200, 3.375f);
  EXPECT_EQ(h.trader, 7);
  EXPECT_EQ(h.company, 5);
  EXPECT_EQ(h.quantity, 200);
  EXPECT_EQ(h.expiryMonth, 12);
  EXPECT_EQ(h.strike, 40);
  EXPECT_EQ(h.kind, "PU");
  EXPECT_FLOAT_EQ(h.premiumPaid, 3.375f);
}

TEST(OptionTradeRules, TheSelectionNarrowsByMonthStrikeAndKind) {
  // Each filter copies the one before and sets one more field; a field left unset must not narrow
  // the selection.
  HoldingFilter byCompany;
  byCompany.company = 3;
  HoldingFilter byMonth = byCompany;
  byMonth.expiryMonth = 5;
  HoldingFilter byStrike = byMonth;
  byStrike.strike = 30.0;
  HoldingFilter byKind = byStrike;
  byKind.kind = OptionKind::put;

  const OptionPosition call = holding(2, 3, 100, 5, 30, "CA", 1);
  const OptionPosition put = holding(2, 3, 100, 5, 30, "PU", 1);
  EXPECT_TRUE(inSelection(call, 2, byCompany));
  EXPECT_TRUE(inSelection(call, 2, byStrike));
  EXPECT_FALSE(inSelection(call, 2, byKind));
  EXPECT_TRUE(inSelection(put, 2, byKind));
  EXPECT_FALSE(inSelection(holding(2, 3, 100, 6, 30, "PU", 1), 2, byMonth));
  EXPECT_FALSE(inSelection(holding(2, 3, 100, 5, 40, "PU", 1), 2, byStrike));
  HoldingFilter brokenStrike = byMonth;
  // The filter's strike can hold a fraction. Cutting 30.5 down to 30 would wrongly select the
  // call.
  brokenStrike.strike = 30.5;
  EXPECT_FALSE(inSelection(call, 2, brokenStrike));
  EXPECT_FALSE(inSelection(holding(2, 4, 100, 5, 30, "CA", 1), 2, byCompany));
  EXPECT_FALSE(inSelection(holding(2, 3, 0, 5, 30, "CA", 1), 2, byCompany));   // nothing left in it
  EXPECT_FALSE(inSelection(call, 9, byCompany));                              // another trader's
}

TEST(OptionTradeRules, SellingPartKeepsThePremiumAndSellingAllFreesTheRecord) {
  // A partial sale lowers the quantity alone: the premium is per option, so what was paid for the
  // remaining 200 is still 1.50.
  OptionPosition left = afterSale(holding(2, 3, 300, 5, 30, "CA", 1.5f), 100);
  EXPECT_EQ(left.quantity, 200);
  EXPECT_FLOAT_EQ(left.premiumPaid, 1.5f);
  EXPECT_EQ(left.trader, 2);

  OptionPosition freed = afterSale(holding(2, 3, 300, 5, 30, "CA", 1.5f), 300);
  EXPECT_EQ(freed.trader, 0);
  EXPECT_EQ(freed.company, 0);
  EXPECT_EQ(freed.quantity, 0);
  EXPECT_EQ(freed.expiryMonth, 0);
  EXPECT_EQ(freed.strike, 0);
  // A freed record has two spaces as its kind, not an empty string.
  EXPECT_EQ(freed.kind, "  ");
  EXPECT_EQ(freed.premiumPaid, 0.0f);
}

TEST(OptionTradeRules, MonthAnswersAreMatchedOnTheirFirstThreeLetters) {
  EXPECT_EQ(monthOfAnswer("JAN"), 1);
  EXPECT_EQ(monthOfAnswer("DECEMBER"), 12);
  // Text after the third letter is ignored, but two letters are too few to match.
  EXPECT_EQ(monthOfAnswer("MAY 30"), 5);
  EXPECT_EQ(monthOfAnswer("JA"), std::nullopt);
  EXPECT_EQ(monthOfAnswer("XYZ"), std::nullopt);
  EXPECT_EQ(monthOfAnswer("jan"), std::nullopt);  // the dialogue upper-cases first
}

TEST(OptionTradeRules, PortfolioFiguresValueLessAndCostWithCommission) {
  HoldingFigures same = holdingFigures(100, 2.0f, 2.0f);
  EXPECT_FLOAT_EQ(same.value, 194.0f);
  EXPECT_FLOAT_EQ(same.cost, 206.0f);
  // (0.97 - 1.03) x 100 / 1.03, shown as -5.82
  EXPECT_NEAR(same.returnPercent, -5.8252f, 0.0001f);

  // Two different premiums show which argument is which: the second is today's and gives the
  // value, 2073.375, and the third is the one paid and gives the cost, 656.625.
  HoldingFigures up = holdingFigures(300, 7.125f, 2.125f);
  EXPECT_FLOAT_EQ(up.value, 300 * 7.125f * 0.97f);
  EXPECT_FLOAT_EQ(up.cost, 300 * 2.125f * 1.03f);
  EXPECT_FLOAT_EQ(up.returnPercent, (up.value - up.cost) * 100 / up.cost);
}

}  // namespace option_trade_rules_test
