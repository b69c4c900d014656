/*
 * Checks how a company list is read, in two steps: splitFields cuts raw text into fields, and
 * parseCompanyList takes those fields in pairs, a name and then a starting price. Each pair ends
 * up among the companies or among the refused entries with a reason, and both lists keep the order
 * of the text. The tests go from the splitting rules to the price limits, then to the cap on the
 * number of companies and to pseudo-random input.
 */
#include "setup/company_list.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace company_list_test {

// A quoted field keeps its commas and blanks, text between the closing quote and the next
// separator is dropped, and an unclosed quote runs on over the comma. Two commas in a row give an
// empty field, but a comma before the end of the text gives none. Byte 0x1a ends the list.
TEST(CompanyList, FieldsSplitAtCommasAndLineEnds) {
  const struct {
    const char* text;
    std::vector<std::string> fields;
  } cases[] = {
      {"ABC Alpha,12.5\r\nDEF Delta,3\r\n", {"ABC Alpha", "12.5", "DEF Delta", "3"}},
      {"ABC Alpha\n12.5\nDEF Delta\n3", {"ABC Alpha", "12.5", "DEF Delta", "3"}},
      {"  ABC Alpha  ,  12.5  ", {"ABC Alpha", "12.5"}},
      {"\"ABC Smith, Jones & Co\",\" 7 \"", {"ABC Smith, Jones & Co", " 7 "}},
      {"\"ABC Quoted\" trailing,5", {"ABC Quoted", "5"}},
      {"\"ABC Unclosed,5", {"ABC Unclosed,5"}},
      {"ABC Alpha,\n12", {"ABC Alpha", "12"}},          // the field after a comma may be on the next line
      {"ABC Alpha,12,\r\nDEF Delta, 3 ,\r\n", {"ABC Alpha", "12", "DEF Delta", "3"}},
      {"ABC Alpha, \r\n\r\n 12", {"ABC Alpha", "12"}},
      {"ABC Alpha,,12", {"ABC Alpha", "", "12"}},
      {"ABC Alpha,12\n  ", {"ABC Alpha", "12"}},
      {"ABC Alpha,12,  ", {"ABC Alpha", "12"}},
      {"\n\n  \nABC Alpha,12\n\n", {"ABC Alpha", "12"}},
      {"ABC Alpha,12\x1aGARBAGE,1", {"ABC Alpha", "12"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(splitFields(c.text), c.fields) << "text \"" << c.text << "\"";
  }
}

TEST(CompanyList, PricesAreCheckedAndBadEntriesRefused) {
  // The second comma after "III Empty" makes its price an empty field. With one comma the price
  // could come from the next line, and "JJJ Last" would be taken for it.
  const CompanyList list = parseCompanyList(
      "AAA Good,20\n"
      "BBB Cheap,0.5\n"
      "CCC Words,twelve\n"
      "DDD Edge,0.75\n"
      "EEE Trailing,12abc\n"
      "FFF Exponent,1.5E1\n"
      "GGG Huge,2000000\n"
      "HHH Negative,-3\n"
      "TOP Highest,32749.875\n"
      "OVR Above,32750\n"
      "III Empty,,\n"
      "JJJ Last");
  // Twelve entries split into 4 companies and 8 refusals. Refused ones leave no gap, so "DDD Edge"
  // follows "AAA Good" directly; 1.5E1 is read as 15.
  ASSERT_EQ(list.companies.size(), 4u);
  EXPECT_EQ(list.companies[0].nameField, "AAA Good");
  EXPECT_EQ(list.companies[0].price, 20.0f);
  EXPECT_EQ(list.companies[1].nameField, "DDD Edge");
  EXPECT_EQ(list.companies[1].price, 0.75f);
  EXPECT_EQ(list.companies[2].price, 15.0f);
  EXPECT_EQ(list.companies[3].price, 32749.875f);
  const std::vector<std::string> reasons = {
      "starting price \"0.5\" is below 0.75",       "starting price \"twelve\" is not a number",
      "starting price \"12abc\" is not a number",   "starting price \"2000000\" is above 32749.875",
      "starting price \"-3\" is below 0.75",        "starting price \"32750\" is above 32749.875",
      "starting price \"\" is not a number",
      "no starting price"};
  ASSERT_EQ(list.refused.size(), reasons.size());
  for (std::size_t i = 0; i < reasons.size(); ++i) EXPECT_EQ(list.refused[i].reason, reasons[i]);
  EXPECT_EQ(list.refused[0].nameField, "BBB Cheap");
  EXPECT_EQ(list.refused.back().nameField, "JJJ Last");
}

TEST(CompanyList, AtMostFiveHundredCompanies) {
  std::string text;
  // The prices 1 to 600 are within the limits, so the cap alone stops the list: entries past the
  // 500th are dropped without a refusal.
  for (int i = 0; i < 600; ++i) text += "C" + std::to_string(i) + " Company," + std::to_string(i + 1) + "\n";
  const CompanyList list = parseCompanyList(text);
  ASSERT_EQ(list.companies.size(), 500u);
  EXPECT_EQ(list.companies.back().nameField, "C499 Company");
  EXPECT_TRUE(list.refused.empty());
}

// Whatever bytes the list holds, reading it ends, and keeps within its limits.
TEST(CompanyList, AnyBytesAreReadSafely) {
  // A fixed seed gives the same texts on every run, so a failure can be repeated.
  std::uint32_t seed = 7;
  const char alphabet[] = {'"', ',', '\r', '\n', ' ', '\t', 'A', '1', '.', '5', 'E', '-', 26, 0};
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int length = static_cast<int>(seed % 400);
    for (int i = 0; i < length; ++i) {
      seed = seed * 1103515245u + 12345u;
      // About one byte in three is arbitrary; the rest come from characters that matter to
      // splitting or to numbers, so that quotes, separators and prices often meet.
      text += (seed >> 16) % 3 == 0 ? static_cast<char>(seed >> 8) : alphabet[(seed >> 16) % sizeof alphabet];
    }
    const CompanyList list = parseCompanyList(text);
    EXPECT_LE(list.companies.size(), static_cast<std::size_t>(kMostCompanies));
    for (const CompanyEntry& c : list.companies) {
      EXPECT_GE(c.price, kLowestStartingPrice);
      EXPECT_LE(c.price, kHighestCompanyPrice);
    }
  }
}

}  // namespace company_list_test
