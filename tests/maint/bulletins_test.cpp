/*
 * Checks the text of the maintenance bulletins: number pictures, the trader ranking and the
 * exchange report. The tests fill a MaintFixture with companies, traders and holdings, then build
 * a bulletin from f.run and compare it with text laid out by hand. A bulletin comes in a plain and
 * a colour form, and the colour form with its colour codes taken out must equal the plain one. The
 * ranking has to be linked before its bulletin is built, because the bulletin starts from the head
 * that linkRanking returns.
 */
#include "maint/bulletins.h"

#include <gtest/gtest.h>

#include <limits>

#include "game/rules/ranking.h"
#include "door/number_text.h"
#include "maint/pictures.h"
#include "tests/support/maint_fixture.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/text_patterns.h"

namespace bulletins_test {

TEST(Pictures, RoundRightAlignAndGrowWhenTooWide) {
  struct Case { float value; int width; int decimals; const char* text; };
  // Ties round away from zero: 0.125 is exact in binary and gives 0.13, where round-half-to-even
  // would give 0.12. A value that rounds to zero loses its minus sign, as -0.001 does. The width
  // is a minimum, so 1000 in three columns prints all four digits rather than being cut.
  const Case cases[] = {
      {36.5f, 9, 2, "    36.50"},     {-36.5f, 9, 2, "   -36.50"},   {0.5f, 9, 2, "     0.50"},
      {0.125f, 9, 2, "     0.13"},    {-0.125f, 9, 2, "    -0.13"},  {10000.0f, 9, 2, " 10000.00"},
      {999999.875f, 9, 2, "999999.88"}, {999999.9375f, 9, 2, "999999.94"}, {-99999.5f, 9, 2, "-99999.50"}, {1234567.0f, 9, 2, "1234567.00"},
      {-0.001f, 9, 2, "     0.00"},   {11.0f, 5, 1, " 11.0"},        {7.0f, 5, 1, "  7.0"},
      {12.5f, 5, 1, " 12.5"},         {5.0f, 3, 0, "  5"},           {1000.0f, 3, 0, "1000"},
      {-200.0f, 5, 0, " -200"},       {-32000.0f, 5, 0, "-32000"},   {32000.0f, 5, 0, "32000"},
  };
  for (const Case& c : cases) EXPECT_EQ(pictureText(c.value, c.width, c.decimals), c.text) << c.value;
  // A value that is not a number is still right-aligned in the nine money columns: six blanks and
  // "nan".
  EXPECT_EQ(moneyPicture(std::numeric_limits<float>::quiet_NaN()), "      nan");
}

// Columns 1-8 blanks, 9-33 name, 34-36 blanks, 37-45 net worth, 50-52 days, 57-65 rate.
std::string row(const std::string& name, const std::string& worth, const std::string& days, const std::string& rate) {
  // Only the name is padded here. The other arguments must arrive at full width, 9, 3 and 9
  // characters, or the columns after them shift.
  return std::string(8, ' ') + padText(name, 25) + "   " + worth + "    " + days + "    " + rate + "\r\n";
}

// Removes colour sequences only; another kind of escape sequence would stay in the text and make
// the comparison with the plain form fail.
std::string withoutColours(const std::string& s) { return replacePattern(s, "\x1b\\[[0-9;]*m", ""); }

TEST(RankingBulletin, SevenHeadingLinesAndOneRowPerRankedTrader) {
  MaintFixture f;
  TraderRecord a = activeTrader("Alice Able", 11000.0f, 10, 74);
  a.returnRate = 36.5f;
  TraderRecord b = activeTrader("Bob Baker", 9500.5f, 70, 74);
  b.returnRate = -12.345f;
  TraderRecord c = activeTrader("Carol Cain", 11000.0f, 74, 74);
  c.returnRate = 36.5f;
  // Bob is added first although he ranks last, so the expected order cannot come from the record
  // order alone. Alice and Carol tie on both rate and net worth.
  f.addTrader(b);
  f.addTrader(a);
  f.addTrader(c);
  const int head = linkRanking(f.market.traders);
  const BulletinText text = rankingBulletin(f.run, head);
  // Days run from the trader's start to today, day 74: Alice 74 - 10 = 64, Carol 74 - 74 = 0, Bob
  // 74 - 70 = 4.
  const std::string plain =
      "\r\n"
      "                 Q U A R N     S T R E E T     J O R V O\r\n"
      "                    $$$  Stock Market Simulation  $$$   \r\n"
      "        Rankings For 03-15-2026 -> Based On Annual Rate Of Return\r\n"
      "\r\n"
      "        Investor                     NetWorth    Days         ROR\r\n"
      "        =========================   ==========   ====   =========\r\n" +
      row("Alice Able", " 11000.00", " 64", "    36.50") + row("Carol Cain", " 11000.00", "  0", "    36.50") +
      row("Bob Baker", "  9500.50", "  4", "   -12.35");
  EXPECT_EQ(text.plain, plain);
  const std::string colourRow =
      "\x1b[1;33;40m        " + padText("Alice Able", 25) + "   \x1b[1;32;40m 11000.00    "
      "\x1b[1;37;40m 64    \x1b[1;36;40m    36.50\r\n";
  EXPECT_NE(text.colour.find(colourRow), std::string::npos);
  // The leading line break comes before any colour: 2 bytes for it, then 10 for the first colour
  // sequence.
  EXPECT_EQ(text.colour.substr(0, 2 + 10), "\r\n\x1b[1;31;40m");
  EXPECT_EQ(withoutColours(text.colour), text.plain);
}

TEST(RankingBulletin, OnlyTheFirstTenRows) {
  MaintFixture f;
  for (int k = 0; k < 12; ++k) {
    TraderRecord t = activeTrader("Trader " + std::to_string(k), 10000.0f, 70, 74);
    // The rates run from 0 to 11, so the ten best are traders 11 down to 2, and traders 1 and 0
    // fall off the end.
    t.returnRate = static_cast<float>(k);
    f.addTrader(t);
  }
  const int head = linkRanking(f.market.traders);
  const BulletinText text = rankingBulletin(f.run, head);
  int lines = 0;
  for (std::size_t p = 0; (p = text.plain.find("\r\n", p)) != std::string::npos; p += 2) ++lines;
  EXPECT_EQ(lines, 7 + 10);
  EXPECT_NE(text.plain.find("Trader 11"), std::string::npos);
  // The blank after the 1 matters: without it the search would match "Trader 10" and "Trader 11",
  // which are listed.
  EXPECT_EQ(text.plain.find("Trader 1 "), std::string::npos);
}

TEST(ExchangeReport, BlocksWithHoldingsInTheirOrderAndQuietCompanies) {
  MaintFixture f;
  CompanyRecord abc = flatCompany("ABC", 35.5f);
  // The 32-character field starts with the symbol and a blank, then 28 characters of name. The
  // report prints the name first and the symbol after it, 31 columns in all, the length of the
  // dashed line.
  abc.nameField = padText("ABC Acme Bolt Company", 32);
  abc.high60 = 40.125f;
  abc.low60 = 30.0f;
  const int c1 = f.addCompany(abc);
  CompanyRecord xyz = flatCompany("XYZ", 12.0f);
  xyz.nameField = padText("XYZ Xylophones", 32);
  f.addCompany(xyz);
  const int r1 = f.addTrader(activeTrader("Alice Able", 1000.0f, 10, 74));
  const int r2 = f.addTrader(activeTrader("Bob Baker", 1000.0f, 10, 74));
  // Shorts are added before longs and puts before calls, the reverse of the report's order: long,
  // short, call, put. The holding of 0 shares gets no line. Shares outstanding come to 300 - 200 =
  // 100, and 100 * 35.5 gives the market value of 3550.
  f.addPosition(r2, c1, -200);
  f.addPosition(r1, c1, 300);
  f.addPosition(r1, c1, 0);
  f.addOption(r2, c1, 5, 4, 30, "PU");
  f.addOption(r1, c1, 10, 1, 40, "CA");
  const BulletinText text = exchangeReport(f.run);
  const std::string plain =
      "Acme Bolt Company           ABC\r\n"
      "-------------------------------\r\n"
      "   High: 40.125   Low: 30.000   Current: 35.500\r\n"
      "   Shares Outstanding: 100   Market Value: 3550\r\n"
      "\r\n"
      "       300 shares owned by Alice Able               \r\n"
      "      -200 shares short by Bob Baker                \r\n"
      "        10 JAN 40 call options owned by Alice Able               \r\n"
      "         5 APR 30 put  options owned by Bob Baker                \r\n"
      "\r\n"
      "\r\n"
      "Xylophones                  XYZ\r\n"
      "-------------------------------\r\n"
      "   High: 12.000   Low: 12.000   Current: 12.000\r\n"
      "   Shares Outstanding: 0   Market Value: 0\r\n"
      "\r\n"
      "            No Current Activity\r\n"
      "\r\n"
      "\r\n";
  EXPECT_EQ(text.plain, plain);
  EXPECT_EQ(withoutColours(text.colour), text.plain);
  // The colour starts five columns in, ahead of the five-wide number picture, so the picture's own
  // leading blanks lie inside the coloured part.
  EXPECT_NE(text.colour.find("     \x1b[1;31;40m -200\x1b[0;37;40m shares short by \x1b[1;36;40mBob Baker"),
            std::string::npos);
  EXPECT_NE(text.colour.find("     \x1b[1;37;40m   10\x1b[1;32;40m JAN 40\x1b[0;37;40m call options owned by "),
            std::string::npos);
  EXPECT_NE(text.colour.find("\x1b[1;34;40m            No Current Activity\r\n"), std::string::npos);
  EXPECT_EQ(f.console, "......");   // two companies, four holding lines
}

TEST(Pictures, WholeNumbersMatchTheNumberTextAndRealPictures) {
  // Includes both ends of the 16-bit range; -32768 is the awkward one, as its positive counterpart
  // does not fit in 16 bits. At width 3 and 5 some values also overflow the picture.
  for (const int v : {0, 7, 40, 999, 1000, -200, 32000, -32000, 32767, -32768}) {
    EXPECT_EQ(wholeNumberText(v), numberText(static_cast<float>(v))) << v;
    for (const int width : {3, 5}) EXPECT_EQ(wholePicture(v, width), pictureText(static_cast<float>(v), width, 0)) << v;
  }
}

// Every company's lines keep record order within their group, however the
// records of the companies and groups interleave; freed records, empty option
// holdings and option records of neither kind are left out.
TEST(ExchangeReport, HoldingLinesInRecordOrderPerCompanyAndGroup) {
  MaintFixture f;
  const int c1 = f.addCompany(flatCompany("ABC", 10.0f));
  const int c2 = f.addCompany(flatCompany("XYZ", 20.0f));
  const int ann = f.addTrader(activeTrader("Ann", 1000.0f, 10, 74));
  const int bob = f.addTrader(activeTrader("Bob", 1000.0f, 10, 74));
  const int cy = f.addTrader(activeTrader("Cy", 1000.0f, 10, 74));
  f.addPosition(ann, c2, 100);
  f.addPosition(bob, c1, 200);
  f.addPosition(cy, c1, -100);
  const int freed = f.addPosition(cy, c1, 400);
  f.addPosition(ann, c1, 300);
  f.addPosition(bob, c1, -32768);
  f.addOption(ann, c2, 10, 6, 20, "PU");
  f.addOption(cy, c1, 0, 6, 10, "CA");
  f.addOption(bob, c1, 5, 6, 10, "  ");
  f.addOption(bob, c2, 20, 7, 30, "CA");
  f.addOption(cy, c2, 30, 8, 10, "PU");
  // Freed in place, so the records after it keep their numbers and Ann's 300 shares still follow
  // Bob's 200.
  f.market.position(freed).markFree();

  std::vector<std::string> lines;
  const std::string plain = exchangeReport(f.run).plain;
  for (std::size_t at = 0, next; (next = plain.find("\r\n", at)) != std::string::npos; at = next + 2) {
    const std::string line = plain.substr(at, next - at);
    // Keeps the holding lines, which contain " by ", and the company headings, since flatCompany
    // names its companies "ABC Industries" and so on. Prices, dashes and blank lines are dropped.
    if (line.find(" by ") != std::string::npos || line.find("Industries") != std::string::npos) lines.push_back(line);
  }
  const std::string ann25 = padText("Ann", 25), bob25 = padText("Bob", 25), cy25 = padText("Cy", 25);
  // -32768 needs six characters where the picture has five, so its line is one column longer than
  // the others.
  const std::vector<std::string> expected = {
      padText("ABC Industries", 28) + "ABC",
      "       200 shares owned by " + bob25,
      "       300 shares owned by " + ann25,
      "      -100 shares short by " + cy25,
      "     -32768 shares short by " + bob25,
      padText("XYZ Industries", 28) + "XYZ",
      "       100 shares owned by " + ann25,
      "        20 JUL 30 call options owned by " + bob25,
      "        10 JUN 20 put  options owned by " + ann25,
      "        30 AUG 10 put  options owned by " + cy25,
  };
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(f.console, std::string(2 + 8, '.'));
}

// A report far longer than the writer's blocks reaches its files whole and in
// order, the same text as in memory, with no temporary file left beside them.
TEST(ExchangeReport, ALongReportIsWrittenWholeToBothFiles) {
  ScratchFolder folder{"longreport"};
  CurrentDirectoryGuard here{folder.path};
  MaintFixture f;
  const int c = f.addCompany(flatCompany("ABC", 10.0f));
  const int ann = f.addTrader(activeTrader("Ann", 1000.0f, 10, 74));
  constexpr int kLines = 6000;  // some 320 KB of plain text, 500 KB in colour
  for (int k = 0; k < kLines; ++k) {
    // Pushed straight into the vector instead of through addPosition, so the company's share count
    // is not raised and the report shows 0 outstanding.
    SharePosition p;
    p.trader = static_cast<std::int16_t>(ann);
    p.company = static_cast<std::int16_t>(c);
    // Counts run from 100 to 3099 and then start again, so neighbouring lines differ and a lost or
    // swapped line changes the text.
    p.shares = static_cast<std::int16_t>(100 + k % 3000);
    f.market.positions.push_back(p);
  }
  holdDecodedRecords(f.market);
  std::string lines;
  for (int k = 0; k < kLines; ++k) {
    const std::string count = std::to_string(100 + k % 3000);
    lines += std::string(10 - count.size(), ' ') + count + " shares owned by " + padText("Ann", 25) + "\r\n";
  }
  const std::string expected = padText("ABC Industries", 28) + "ABC\r\n" + std::string(31, '-') + "\r\n" +
                               "   High: 10.000   Low: 10.000   Current: 10.000\r\n" +
                               "   Shares Outstanding: 0   Market Value: 0\r\n\r\n" + lines + "\r\n\r\n";
  writeExchangeReport(f.run);
  const std::string plain = fileBytes("QXRPT");
  const std::string colour = fileBytes("QXRPTG");
  EXPECT_EQ(plain.size(), expected.size());
  // Compared inside EXPECT_TRUE so that a mismatch does not print two texts of over 300 KB; the
  // size check before it gives the first hint.
  EXPECT_TRUE(plain == expected);
  EXPECT_GT(plain.size(), 300u * 1024);
  EXPECT_TRUE(withoutColours(colour) == plain);
  // Built again after the files were written, so writing must also have left the market as it was.
  const BulletinText inMemory = exchangeReport(f.run);
  EXPECT_TRUE(inMemory.plain == plain);
  EXPECT_TRUE(inMemory.colour == colour);
  EXPECT_EQ(fileBytes("QXRPT.qxnew"), "");
  EXPECT_EQ(fileBytes("QXRPTG.qxnew"), "");
}

}  // namespace bulletins_test
