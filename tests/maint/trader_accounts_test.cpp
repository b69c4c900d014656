/*
 * Checks how settling a trader's account turns cash and holdings into net worth, margin calls and
 * forced sales. The first tests call the two plain calculations directly; the others fill a
 * fixture market, settle, and read back the records, messages and console dots. settleAccount
 * compares worth plus cash with zero: below it the trader gets a numbered margin call or, once six
 * calls have been counted, has long holdings sold. updateTraderAccounts adds interest before it
 * values the accounts.
 */
#include <gtest/gtest.h>

#include "game/rules/option_pricing.h"
#include "maint/trader_accounts.h"
#include "tests/support/maint_fixture.h"

namespace trader_accounts_test {

// Prime is 11, so credit earns 9 and debit pays 13 percent a year; 36500 is 365 days times 100
// percent. On 100 that is 900 / 36500 = 0.0247 a day. The exact comparisons also hold the order of
// the float operations, which could round differently if changed.
TEST(Interest, PrimeLessTwoOnCreditPrimePlusTwoOnDebit) {
  EXPECT_EQ(chargeInterest(100.0f, 11.0f), 100.0f + 9.0f * 100.0f / 36500.0f);
  EXPECT_NEAR(chargeInterest(100.0f, 11.0f), 100.0247f, 0.0001f);
  EXPECT_EQ(chargeInterest(-500.0f, 11.0f), -500.0f + 13.0f * -500.0f / 36500.0f);
  EXPECT_NEAR(chargeInterest(-500.0f, 11.0f), -500.178f, 0.001f);
  EXPECT_EQ(chargeInterest(0.0f, 11.0f), 0.0f);
}

// The gain is taken on a start of 10000: 11000 is 10 percent up, and over 100 days 10 * 365 / 100
// = 36.5. Zero or negative days give 0 instead of a division.
TEST(ReturnRate, AnnualisedOnTheStartingMoney) {
  EXPECT_EQ(annualReturnRate(11000.0f, 100), 36.5f);
  EXPECT_EQ(annualReturnRate(12345.0f, 0), 0.0f);
  EXPECT_EQ(annualReturnRate(9000.0f, -3), 0.0f);
  EXPECT_EQ(annualReturnRate(10000.0f, 7), 0.0f);
  EXPECT_LT(annualReturnRate(5000.0f, 365), 0.0f);
}

class Accounts : public ::testing::Test {
 protected:
  MaintFixture f;
  int company = 0;
  void SetUp() override { company = f.addCompany(flatCompany("ABC", 1.0f)); }
};

// Worth is -300 + 100 * 5.5 = 250 and worth plus cash is -50, hence the $50. At a price of 6 the
// worth is 300 and the sum exactly 0, which brings no call.
TEST_F(Accounts, MarginCallWhenTheDebitExceedsTheWorth) {
  f.market.company(company).price = 5.5f;
  const int r = f.addTrader(activeTrader("Margin Mary", -300.0f, 60, 74));
  f.addPosition(r, company, 100);
  settleAccount(f.run, r);
  ASSERT_EQ(f.messages.size(), 1u);
  EXPECT_EQ(f.messages[0].first, r);
  EXPECT_EQ(f.messages[0].second, "03-15 Margin call #1 for $50");
  EXPECT_EQ(f.market.trader(r).marginCalls, 1);
  EXPECT_EQ(f.market.trader(r).netWorth, 250.0f);
  EXPECT_EQ(f.console, ".");

  MaintFixture g;
  const int c2 = g.addCompany(flatCompany("ABC", 6.0f));
  const int r2 = g.addTrader(activeTrader("Safe Sam", -300.0f, 60, 74));
  g.addPosition(r2, c2, 100);
  settleAccount(g.run, r2);
  EXPECT_TRUE(g.messages.empty());
  EXPECT_EQ(g.market.trader(r2).marginCalls, 0);
}

// Worth is 249.75 and worth plus cash -50.5. Rounding down gives -51, so $51; dropping the sign
// first would give $50.
TEST_F(Accounts, TheAmountIsRoundedDownBeforeItsSignIsDropped) {
  f.market.company(company).price = 5.5f;
  TraderRecord t = activeTrader("Margin Mary", -300.25f, 60, 74);
  t.marginCalls = 2;
  const int r = f.addTrader(t);
  f.addPosition(r, company, 100);
  settleAccount(f.run, r);
  ASSERT_EQ(f.messages.size(), 1u);
  EXPECT_EQ(f.messages[0].second, "03-15 Margin call #3 for $51");
  EXPECT_EQ(f.market.trader(r).marginCalls, 3);
}

// Worth is 300 - 200 = 100, so the account is 100 short. One lot of 100 shares at $1 brings 97
// after 3 percent commission, not enough; two bring 194 and cash becomes -6. Covering the
// shortfall sets the count back to 0.
TEST_F(Accounts, SeventhCallSellsLotsUntilTheAccountIsCovered) {
  TraderRecord t = activeTrader("Broke Bob", -200.0f, 60, 74);
  t.marginCalls = 6;
  const int r = f.addTrader(t);
  const int p = f.addPosition(r, company, 300);
  settleAccount(f.run, r);
  ASSERT_EQ(f.messages.size(), 1u);
  EXPECT_EQ(f.messages[0].second, "03-15 You sold 200 shares of ABC at $1 to cover margin.");
  EXPECT_EQ(f.market.position(p).shares, 100);
  EXPECT_EQ(f.market.position(p).trader, r);
  EXPECT_FLOAT_EQ(f.market.trader(r).cash, -6.0f);
  EXPECT_EQ(f.market.company(company).sharesOutstanding, 100.0f);
  EXPECT_FLOAT_EQ(f.market.trader(r).netWorth, 94.0f);
  EXPECT_EQ(f.market.trader(r).marginCalls, 0);
  EXPECT_EQ(f.console, "..");   // valued before and after the sale
}

TEST_F(Accounts, ASaleThatEmptiesAPositionFreesItAndGoesOnWithTheNext) {
  const int other = f.addCompany(flatCompany("DEF", 2.0f));
  TraderRecord t = activeTrader("Broke Bob", -700.0f, 60, 74);
  t.marginCalls = 6;
  const int r = f.addTrader(t);
  const int short1 = f.addPosition(r, other, -100);
  const int p1 = f.addPosition(r, company, 100);
  const int p2 = f.addPosition(r, other, 500);
  // worth -700 - 200 + 100 + 1000 = 200, worth + cash -500: ABC's 100 bring 97, not enough;
  // re-valued at cash -603 (worth 197, -406), DEF goes in lots until 300 bring 582.
  settleAccount(f.run, r);
  ASSERT_GE(f.messages.size(), 2u);
  EXPECT_EQ(f.messages[0].second, "03-15 You sold 100 shares of ABC at $1 to cover margin.");
  EXPECT_EQ(f.market.position(p1).trader, 0);
  EXPECT_EQ(f.market.position(p1).company, 0);
  EXPECT_EQ(f.market.position(p1).shares, 0);
  EXPECT_EQ(f.messages[1].second.substr(0, 20), "03-15 You sold 300 s");
  EXPECT_EQ(f.market.position(p2).shares, 200);
  EXPECT_EQ(f.market.position(short1).shares, -100);   // short positions are never closed
  EXPECT_EQ(f.market.trader(r).marginCalls, 0);
  EXPECT_GE(f.market.trader(r).netWorth + f.market.trader(r).cash, 0.0f);
}

TEST_F(Accounts, OnlyShortPositionsMeanNoSaleAndTheCountStays) {
  TraderRecord t = activeTrader("Short Sue", 100.0f, 60, 74);
  t.marginCalls = 7;
  const int r = f.addTrader(t);
  const int p = f.addPosition(r, company, -300);
  f.market.company(company).price = 1.0f;
  settleAccount(f.run, r);   // worth 100 - 300 = -200, worth + cash = -100
  EXPECT_TRUE(f.messages.empty());
  EXPECT_EQ(f.market.trader(r).marginCalls, 7);
  EXPECT_EQ(f.market.position(p).shares, -300);
  EXPECT_EQ(f.market.trader(r).netWorth, -200.0f);
}

// The account is 1850 short, more than the holding can bring. Whole lots of 100 would run on to
// 200, so the sale has to stop at 150. The account stays short afterwards, yet no second message
// is sent.
TEST_F(Accounts, AnOddSizedPositionIsNeverSoldPastItsShares) {
  TraderRecord t = activeTrader("Odd Otto", -1000.0f, 60, 74);
  t.marginCalls = 6;
  const int r = f.addTrader(t);
  const int p = f.addPosition(r, company, 150);
  settleAccount(f.run, r);
  EXPECT_EQ(f.market.position(p).shares, 0);
  EXPECT_EQ(f.market.position(p).trader, 0);
  ASSERT_EQ(f.messages.size(), 1u);
  EXPECT_EQ(f.messages[0].second, "03-15 You sold 150 shares of ABC at $1 to cover margin.");
  EXPECT_EQ(f.market.company(company).sharesOutstanding, 0.0f);
}

TEST_F(Accounts, OptionsCountAtTheirPremiumWithoutCommission) {
  f.market.company(company).price = 35.0f;
  const int r = f.addTrader(activeTrader("Option Olga", 1000.0f, 60, 74));
  const int o = f.addOption(r, company, 10, 5, 30, "CA");
  // Set before the premium is worked out, so that seriesPremium and settleAccount price the option
  // on the same day.
  f.setDate(2026, 3, 16);
  const float premium = seriesPremium(f.market.company(company), f.market.option(o), f.run.now);
  settleAccount(f.run, r);
  EXPECT_EQ(f.market.trader(r).netWorth, 1000.0f + 10.0f * premium);
  EXPECT_GT(premium, 5.0f);
}

// A name of blanks marks a record not in use: no interest and no valuation, hence two dots for
// three records. The third trader's 10000 has grown by interest, so its rate of 0 comes from
// having no days behind it.
TEST_F(Accounts, InterestIsChargedOncePerRunOnEveryTraderInUse) {
  const int r1 = f.addTrader(activeTrader("Saver", 100.0f, 60, 74));
  const int r2 = f.addTrader(activeTrader("", 100.0f, 60, 74));
  f.market.trader(r2).name = std::string(25, ' ');
  const int r3 = f.addTrader(activeTrader("Joined Today", 10000.0f, 74, 74));
  updateTraderAccounts(f.run);
  EXPECT_EQ(f.market.trader(r1).cash, chargeInterest(100.0f, 11.0f));
  EXPECT_EQ(f.market.trader(r1).netWorth, f.market.trader(r1).cash);
  EXPECT_EQ(f.market.trader(r2).cash, 100.0f);
  EXPECT_EQ(f.market.trader(r3).returnRate, 0.0f);
  EXPECT_EQ(f.console, "..");
}

}  // namespace trader_accounts_test
