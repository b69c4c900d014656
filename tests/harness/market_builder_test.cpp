/*
 * Describes a small market in memory, has buildMarket write it out as files, then opens those
 * files with the market code and compares what comes back. The news, message and log files are
 * read record by record after closeMarket. openMarket takes no path, so the built folder must be
 * the current directory by then.
 */
#include "tests/support/market_builder.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

namespace market_builder_test {

TEST(MarketBuilder, WritesAMarketTheFilesCodeOpens) {
  ScratchFolder folder("builder");
  MarketDescription d;
  d.currentSlot = 2;  // today in slot 2, yesterday in slot 1, the day before in slot 60
  d.companies = {builtCompany("AAA", "Alpha Mills", 12.5f, {10.0f, 11.0f, 12.0f}, 3), builtCompany("BBB", "Beta Oil", 4.0f)};
  // Traders are numbered from record 2: Jane is 2, the blank entry 3 and Joe 4. The blank one must
  // still take up its record, which freeTraderRecord finds below.
  d.traders = {builtTrader("Jane Doe", 5000), BuiltTrader{}, builtTrader("Joe Bloggs", 8000, 70, 60)};
  d.traders[2].netWorth = 9000.0f;
  d.traders[2].returnRate = 12.5f;
  d.positions = {builtPosition(2, 3, 100, 11.0f)};
  d.options = {builtOption(4, 4, 10, 6, 5, "CA", 0.75f)};
  d.messages = {builtMessage(2, "03-14 Margin call #1 for $500")};
  d.newsLines = {"first", "second"};
  buildMarket(folder.path, d);

  CurrentDirectoryGuard here(folder.path);
  Market m = openMarket();
  EXPECT_EQ(companyCount(m), 2);
  EXPECT_EQ(traderHighest(m), 4);
  EXPECT_EQ(ownerHighest(m), 2);
  EXPECT_EQ(optionHighest(m), 2);
  EXPECT_EQ(m.header.currentSlot, 2);
  EXPECT_EQ(m.header.lastMarketDay, 72);
  EXPECT_EQ(m.index.primeRateStep, 8);

  const CompanyRecord alpha = readCompany(m, findCompany(m, "AAA"));
  EXPECT_EQ(alpha.displayName(), padText("Alpha Mills", 28));
  EXPECT_EQ(alpha.trend, 3);
  EXPECT_EQ(alpha.history[1], 12.5f);
  EXPECT_EQ(alpha.history[0], 12.0f);
  EXPECT_EQ(alpha.history[59], 11.0f);
  EXPECT_EQ(alpha.history[58], 10.0f);
  EXPECT_EQ(alpha.history[2], 10.0f);  // before the earliest price given
  EXPECT_EQ(alpha.high60, 12.5f);
  EXPECT_EQ(alpha.low60, 10.0f);
  const IndexRecord index = readIndexRecord(m);
  // The index sums the companies: 12.5 + 4.0 today, 11.0 + 4.0 in slot 60 and 10.0 + 4.0 at its
  // lowest. Beta Oil was given no history, so it counts as 4.0 throughout.
  EXPECT_EQ(index.price, 16.5f);
  EXPECT_EQ(index.history[59], 15.0f);
  EXPECT_EQ(index.low60, 14.0f);

  EXPECT_EQ(findTrader(m, "Joe Bloggs"), 4);
  EXPECT_EQ(freeTraderRecord(m), 3);
  EXPECT_EQ(readTrader(m, 2).netWorth, 5000);
  EXPECT_EQ(readTrader(m, 4).returnRate, 12.5f);
  EXPECT_EQ(readTrader(m, 4).netWorth, 9000.0f);
  EXPECT_EQ(readTrader(m, 4).lastOnDay, 70);
  EXPECT_EQ(readPosition(m, 2).shares, 100);
  EXPECT_EQ(readOption(m, 2).kind, "CA");
  closeMarket(m);

  EXPECT_EQ(decodeCountHeader(*readBuiltRecord(folder.path, kBrokerMessagesFileName, kBrokerMessageRecordLength, 1))
                .highestRecord, 2);
  // The header holds the number of the record written last, so two lines end at record 3.
  EXPECT_EQ(decodeLineFileHeader(*readBuiltRecord(folder.path, kNewsFileName, kLogLineRecordLength, 1)), 3);
  EXPECT_EQ(decodeLine(*readBuiltRecord(folder.path, kNewsFileName, kLogLineRecordLength, 3)), padText("second", 72));
  // The file is built at full size, one header and 100 lines, however few lines were given.
  EXPECT_TRUE(readBuiltRecord(folder.path, kNewsFileName, kLogLineRecordLength, 101).has_value());
  EXPECT_FALSE(readBuiltRecord(folder.path, kNewsFileName, kLogLineRecordLength, 102).has_value());
  EXPECT_EQ(decodeLineFileHeader(*readBuiltRecord(folder.path, kSysopLogFileName, kLogLineRecordLength, 1)), 3);
}

}  // namespace market_builder_test
