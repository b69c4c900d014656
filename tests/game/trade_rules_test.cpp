/*
 * Pins down the arithmetic and decisions behind a share trade: how many shares a sum of money
 * covers, whether a typed quantity is accepted, which owners record takes the trade, and what that
 * record holds afterwards. The tests work on values built in memory, so they share no state and
 * can run in any order. Affordable amounts are checked against fixed figures and against a slow
 * reference loop. Quantity checks run as tables through one helper, and record lookups run on
 * small tables numbered like the owners file.
 */
#include "game/trading/trade_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace trade_rules_test {

// The lot-by-lot loop the halving search must agree with.
long long affordableByLots(float price, float limit) {
  // Needs a price above zero and a finite limit: with price 0 the cost stays 0 and any positive
  // limit would keep the loop running forever. Multiples of 100 are exact in a float up to about
  // 16.7 million, which bounds the amounts this reference can be trusted for.
  float quantity = 0;
  while ((quantity + 100) * price * 1.03f < limit) quantity += 100;
  return static_cast<long long>(quantity);
}

TEST(TradeRules, AffordableSharesInRoundLots) {
  struct Case {
    float price;
    float limit;
    long long shares;
  };
  // The comparison is strict and includes the factor 1.03. At 50 a share, 300 shares cost 15450
  // and 400 cost 20600, so 20000 buys 300.
  const Case cases[] = {
      {1.0f, 620.0f, 600},            // 618 is below 620, 721 is not
      {1.0f, 620.0f / 3, 200},        // a third of the buying power, for selling short
      {1.0f, 103.0f, 0},              // the cost must stay below the limit
      {1.0f, 103.01f, 100},
      {10.0f, 0.0f, 0},
      {50.0f, 20000.0f, 300},
      {0.125f, 1.0e6f, 7766900},      // no cap at 32000
      {0.0f, 20000.0f, 0},            // a company without a price offers nothing
      {-2.5f, 20000.0f, 0},
      {std::numeric_limits<float>::quiet_NaN(), 20000.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.price << " within " << c.limit);
    EXPECT_EQ(affordableShares(c.price, c.limit), c.shares);
  }
}

TEST(TradeRules, AffordableSharesAgreeWithTheLotByLotLoop) {
  // A fixed seed makes a failing pair come back on the next run. Prices are whole eighths, exact
  // in a float and at least 0.125, so the reference loop ends after fewer than 20000 steps.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> eighths(1, 8 * 300);
  std::uniform_real_distribution<float> money(0.0f, 250000.0f);
  for (int i = 0; i < 300; ++i) {
    float price = eighths(random) / 8.0f;
    float limit = money(random);
    ASSERT_EQ(affordableShares(price, limit), affordableByLots(price, limit)) << price << " " << limit;
  }
}

TEST(TradeRules, AffordableSharesEndAtOnceForAbsurdAmounts) {
  // The result stops at 1,000,000,000 shares. The reference loop cannot serve here: its float
  // quantity would stop growing once adding 100 is rounded away, and it would never reach the
  // limit.
  EXPECT_EQ(affordableShares(1.0e-30f, 1.0e30f), 1'000'000'000);
  EXPECT_EQ(affordableShares(0.125f, std::numeric_limits<float>::infinity()), 1'000'000'000);
}

// One typed answer and the verdict it must get. The prompt only labels the row in failure output.
struct QuantityCase {
  const char* prompt;
  float answer;
  QuantityOutcome outcome;
  const char* message;
};

// The check is a plain function pointer, so the lambdas passed in cannot capture; each writes its
// holding or affordable amount as a constant.
void expectVerdicts(const std::vector<QuantityCase>& cases, QuantityVerdict (*check)(float)) {
  for (const QuantityCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.prompt << " answer " << c.answer);
    QuantityVerdict v = check(c.answer);
    EXPECT_EQ(v.outcome, c.outcome);
    EXPECT_EQ(v.message, c.message);
  }
}

constexpr auto kBack = QuantityOutcome::back;
constexpr auto kRefuse = QuantityOutcome::refuse;
constexpr auto kAccept = QuantityOutcome::accept;

// Each refusal has its own message, so the rows also fix which rule speaks first: 32100 breaks
// both the 32000 limit and the affordable 600, and the limit is reported. Negative answers get the
// round-lot message even when they are multiples of 100, as with -32100.
TEST(TradeRules, PurchaseQuantityChecksInOrder) {
  const char* lots = "Only round lots of 100 are allowed!";
  expectVerdicts(
      {
          {"buy", 0, kBack, ""},
          {"buy", 150, kRefuse, lots},
          {"buy", 32100, kRefuse, "   You can not buy more than 32000 shares at a time!"},
          {"buy", 700, kRefuse, "You can not afford to buy that many!"},
          {"buy", 600, kAccept, ""},
          {"buy", 100.5f, kRefuse, lots},
          {"buy", -100, kRefuse, lots},
          {"buy", -32100, kRefuse, lots},
      },
      [](float a) { return checkPurchaseQuantity(a, 600); });
  // The 32000 limit comes before what the trader can afford.
  EXPECT_EQ(checkPurchaseQuantity(32100, 100000).message,
            "   You can not buy more than 32000 shares at a time!");
  // The limit is inclusive: exactly 32000 passes.
  EXPECT_EQ(checkPurchaseQuantity(32000, 100000).outcome, kAccept);
}

// The bounds are inclusive here too, so selling all 300 held is accepted. The cover check takes
// the position as a signed count: -200 means 200 shares are owed, and 300 is too many.
TEST(TradeRules, SaleShortSaleAndCoverQuantityChecks) {
  const char* lots = "Only round lots of 100 are allowed!";
  const char* indentedLots = "   Only round lots of 100 are allowed!";
  expectVerdicts(
      {
          {"sell", 0, kBack, ""},
          {"sell", 400, kRefuse, "You do not have that many to sell!"},
          {"sell", 250, kRefuse, lots},
          {"sell", 300, kAccept, ""},
          {"sell", -100, kRefuse, lots},
      },
      [](float a) { return checkSaleQuantity(a, 300); });
  expectVerdicts(
      {
          {"short", 0, kBack, ""},
          {"short", 32100, kRefuse, "   You can not short more than 32000 shares at a time!"},
          {"short", 300, kRefuse, "   You can not afford to short that many!"},
          {"short", 150, kRefuse, indentedLots},
          {"short", 200, kAccept, ""},
          {"short", -200, kRefuse, indentedLots},
      },
      [](float a) { return checkShortSaleQuantity(a, 200); });
  expectVerdicts(
      {
          {"cover", 0, kBack, ""},
          {"cover", 300, kRefuse, "   You must first satisfy your short position!"},
          {"cover", 50, kRefuse, indentedLots},
          {"cover", 200, kAccept, ""},
          {"cover", -100, kRefuse, indentedLots},
      },
      [](float a) { return checkCoverQuantity(a, -200); });
}

// Records 2, 3, ... of the owners file.
PositionTable table(std::vector<SharePosition> records) {
  // Each number comes from the size before the push, so the first record gets 0 + 2 = 2.
  PositionTable t;
  for (const SharePosition& p : records) t.push_back({static_cast<int>(t.size()) + 2, p});
  return t;
}

TEST(TradeRules, TheRecordATradeGoesInto) {
  // Records 2 ... 6: another trader's, a free one, two of trader 4 in company 3, one in company 5.
  PositionTable t = table({{7, 3, 500, 1, 10}, {0, 0, 0, 0, 0}, {4, 3, 32000, 1, 10},
                           {4, 3, 31900, 2, 11}, {4, 5, -200, 2, 12}});
  EXPECT_EQ(purchaseTarget(t, 4, 3, 100), 5);   // 32000 + 100 would pass 32000
  EXPECT_EQ(purchaseTarget(t, 4, 3, 200), 0);   // neither record can take 200
  EXPECT_EQ(purchaseTarget(t, 4, 5, 200), 6);
  // Record 3 is free, yet the answer is 0: the search only reports a record the trader already has
  // in that company.
  EXPECT_EQ(purchaseTarget(t, 4, 9, 100), 0);
  // Being full does not matter here: record 4 holds 32000 and is still the first long one.
  EXPECT_EQ(firstLongRecord(t, 4, 3), 4);
  EXPECT_EQ(firstShortRecord(t, 4, 3), 0);
  EXPECT_EQ(firstShortRecord(t, 4, 5), 6);
  EXPECT_EQ(firstLongRecord(t, 4, 5), 0);
  // -200 - 31800 = -32000, exactly at the limit, still fits.
  EXPECT_EQ(shortSaleTarget(t, 4, 5, 31800), 6);
  EXPECT_EQ(shortSaleTarget(t, 4, 5, 31900), 0);   // -32100 is past the record's limit

  // A record covered to 0 keeps its owner and takes the next trade of that company.
  PositionTable covered = table({{4, 5, 0, 1, 12}, {4, 5, -300, 2, 9}});
  // Record 3 could take these 100 as well; the earlier record wins.
  EXPECT_EQ(shortSaleTarget(covered, 4, 5, 100), 2);
  EXPECT_EQ(purchaseTarget(covered, 4, 5, 100), 2);
  // A record at 0 shares does not count as short, so the search passes over record 2.
  EXPECT_EQ(firstShortRecord(covered, 4, 5), 3);
}

TEST(TradeRules, PurchasesMergeAtTheAveragePrice) {
  // (100 * 10 + 300 * 14) / 400 = 13. The record keeps its original trade day.
  SharePosition p = withPurchase({4, 3, 100, 1, 10.0f}, 300, 14.0f);
  EXPECT_EQ(p.shares, 400);
  EXPECT_FLOAT_EQ(p.averagePrice, 13.0f);
  EXPECT_EQ(p.tradeDay, 1);

  // Covering part or all of a short leaves the price received alone.
  EXPECT_EQ(withPurchase({4, 3, -300, 1, 10.0f}, 200, 20.0f).averagePrice, 10.0f);
  SharePosition coveredAll = withPurchase({4, 3, -200, 1, 10.0f}, 200, 20.0f);
  EXPECT_EQ(coveredAll.shares, 0);
  EXPECT_EQ(coveredAll.trader, 4);
  EXPECT_EQ(coveredAll.averagePrice, 10.0f);
  // A record at 0 shares takes the new price.
  EXPECT_EQ(withPurchase(coveredAll, 100, 7.5f).averagePrice, 7.5f);
}

TEST(TradeRules, ShortSalesMergeAtTheCombinedPriceReceived) {
  // (200 * 10 + 100 * 13) / 300 = 11, weighted by the number of shares although the count is
  // negative.
  SharePosition p = withShortSale({4, 3, -200, 1, 10.0f}, 100, 13.0f);
  EXPECT_EQ(p.shares, -300);
  EXPECT_FLOAT_EQ(p.averagePrice, 11.0f);
  EXPECT_EQ(withShortSale({4, 3, 0, 1, 10.0f}, 100, 6.25f).averagePrice, 6.25f);
}

TEST(TradeRules, SellingARecordToNothingFreesIt) {
  // A partial sale changes the share count alone; price and day stay as they were.
  SharePosition part = withSale({4, 3, 500, 9, 12.5f}, 200);
  EXPECT_EQ(part.shares, 300);
  EXPECT_EQ(part.averagePrice, 12.5f);
  EXPECT_EQ(part.tradeDay, 9);
  // Selling out clears all five fields, unlike covering a short to 0, which keeps the owner and
  // the price.
  SharePosition all = withSale({4, 3, 500, 9, 12.5f}, 500);
  EXPECT_EQ(all.trader, 0);
  EXPECT_EQ(all.company, 0);
  EXPECT_EQ(all.shares, 0);
  EXPECT_EQ(all.tradeDay, 0);
  EXPECT_EQ(all.averagePrice, 0.0f);

  // The share count is signed, so a new short position starts out negative.
  SharePosition fresh = newPosition(4, 7, -300, 120, 8.875f);
  EXPECT_EQ(fresh.trader, 4);
  EXPECT_EQ(fresh.company, 7);
  EXPECT_EQ(fresh.shares, -300);
  EXPECT_EQ(fresh.tradeDay, 120);
  EXPECT_EQ(fresh.averagePrice, 8.875f);
}

}  // namespace trade_rules_test
