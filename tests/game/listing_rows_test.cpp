// Rows of the quotes, rankings and exchange report listings.

#include <gtest/gtest.h>

#include "game/info/exchange_report.h"
#include "game/info/quotes.h"
#include "game/info/rankings.h"

namespace listing_rows_test {

// The text must fit the width: the subtraction is unsigned, so a longer text would ask for a huge
// number of blanks instead of none.
std::string pad(const std::string& text, std::size_t width) { return text + std::string(width - text.size(), ' '); }

// The name field starts with the symbol and a blank, so the rows under test have to split "ABC"
// from "Acme Widgets" themselves.
CompanyRecord company(float high, float low, float price, float shares) {
  CompanyRecord c;
  c.nameField = pad("ABC Acme Widgets", kNameFieldLength);
  c.high60 = high;
  c.low60 = low;
  c.price = price;
  c.sharesOutstanding = shares;
  return c;
}

std::vector<int> colours(const Pieces& pieces) {
  std::vector<int> result;
  for (const Piece& p : pieces) result.push_back(p.colour);
  return result;
}

TEST(QuoteRows, HeadersAndColumns) {
  EXPECT_EQ(joinedText(quotesHeaderLine()), "Sym    High      Lo      Last    Change   ShsOut   Company Name");
  EXPECT_EQ(quotesHeaderLine()[0].colour, 5);
  EXPECT_EQ(joinedText(quotesDashLine()), "---   ------   ------   ------   ------   ------   ------------");
  // 12.125 lies exactly between two cents and is shown as 12.12, while its change of .125 keeps
  // three decimals. The 12 letters of the name and 16 blanks make a name column of 28.
  Pieces row = quoteRow(company(15.5f, 9.25f, 12.125f, 300), 12);
  EXPECT_EQ(joinedText(row), "ABC    15.50     9.25    12.12    +.125     300    Acme Widgets" +
                                 std::string(16, ' '));
  EXPECT_EQ(colours(row), (std::vector<int>{3, 0, 2, 0, 4, 0, 7, 0, 0, 3, 0}));
}

TEST(QuoteRows, ChangeColumn) {
  struct Case {
    float price, yesterday;
    const char* change;
  } cases[] = {
      {12, 12, "       NC"},
      {12.125f, 12, "    +.125"},
      {11.5f, 12, "    -.500"},
      {22.25f, 12, "   10.250"},  // +10.250 keeps its rightmost six characters
  };
  for (const Case& c : cases) {
    // The change column starts at 30: symbol 3, then three times 3 blanks and a price of 6. Its 9
    // characters are 3 blanks and 6 for the change.
    std::string text = joinedText(quoteRow(company(30, 1, c.price, 0), c.yesterday));
    EXPECT_EQ(text.substr(30, 9), c.change) << c.price;
  }
}

TEST(QuoteRows, NobodyHoldingShowsZeroInBlue) {
  // Piece 9 is the share count, which has colour 3 in the row with 300 shares above and colour 1
  // here.
  Pieces row = quoteRow(company(15, 9, 12, 0), 12);
  EXPECT_EQ(row[9].text, "     0");
  EXPECT_EQ(row[9].colour, 1);
}

TEST(RankingRows, ColumnsAndColours) {
  EXPECT_EQ(joinedText(rankingsColumnLine()),
            "   Rank   Investor                     NetWorth    Days         ROR");
  EXPECT_EQ(joinedText(rankingsRuleLine()),
            "   ====   =========================   ==========   ====   =========");
  TraderRecord t;
  t.name = pad("Jane Doe", kTraderNameLength);
  t.netWorth = 12345.678f;  // seven significant digits: 12345.68
  t.returnRate = -7.5f;
  t.joinedDay = 90;
  // The days are counted from the joining day: 100 - 90 = 10. The name starts at 9, after 6
  // characters of rank and 3 blanks.
  Pieces row = rankingRow(3, t, 100);
  std::string text = joinedText(row);
  EXPECT_EQ(text, "     3   Jane Doe                      12345.68      10       -7.50");
  EXPECT_EQ(text.substr(9, 25), pad("Jane Doe", 25));
  EXPECT_EQ(colours(row), (std::vector<int>{6, 7, 3, 0, 4, 0, 2}));
}

TEST(RankingRows, LargeNetWorthKeepsItsRightmostNineCharacters) {
  TraderRecord t;
  t.name = pad("Rich", kTraderNameLength);
  t.netWorth = 1234567;
  // The full text 1234567.00 has ten characters, so the leading 1 is lost.
  EXPECT_EQ(rankingRow(1, t, 0)[2].text, "234567.00");
}

TEST(HolderRows, SharesAndOptions) {
  // The sign of the quantity chooses the wording: -200 becomes "200 shares shorted by", without
  // its minus.
  SharePosition longPos{2, 3, 500, 1, 10};
  SharePosition shortPos{2, 3, -200, 1, 10};
  std::string name = pad("Jane Doe", kTraderNameLength);
  EXPECT_EQ(joinedText(shareHolderRow(longPos, name)), "       500 shares owned by " + name);
  EXPECT_EQ(joinedText(shareHolderRow(shortPos, name)), "       200 shares shorted by " + name);
  EXPECT_EQ(colours(shareHolderRow(longPos, name)), (std::vector<int>{0, 5, 0, 7}));

  // Month 1 reads JAN and 12 reads DEC, and "CA" or "PU" chooses call or put. The strike is
  // right-aligned, so 40 gets one more blank than 120.
  OptionPosition call{2, 3, 1000, 1, 40, "CA", 2.5f};
  OptionPosition put{2, 3, 300, 12, 120, "PU", 2.5f};
  EXPECT_EQ(joinedText(optionHolderRow(call, name)), "      1000 JAN  40 call options owned by " + name);
  EXPECT_EQ(joinedText(optionHolderRow(put, name)), "       300 DEC 120 put options owned by " + name);
  EXPECT_EQ(colours(optionHolderRow(call, name)), (std::vector<int>{0, 5, 3, 3, 0, 7}));
}

}  // namespace listing_rows_test
