// Whole runs of the built QXMAINT on a small market, under a faked date.

#include <gtest/gtest.h>

#include <filesystem>

#include "maint/trader_accounts.h"
#include "market/market.h"
#include "tests/support/maint_fixture.h"
#include "tests/support/pty_harness.h"
#include "tests/support/scratch_dir.h"

namespace qxmaint_program_test {

// Each sequence sets intensity, foreground and background together, so no colour depends on the
// one before it. The tests join these into the expected text and so check where a colour changes
// as well as the words.
const std::string kGrey = "\x1b[0;37;40m";
const std::string kWhite = "\x1b[1;37;40m";
const std::string kYellow = "\x1b[1;33;40m";
const std::string kGreen = "\x1b[1;32;40m";
const std::string kRed = "\x1b[1;31;40m";

// Runs the built program in a folder of its own, with f as the market in memory and the files as
// what the program sees. Members are destroyed in reverse order, so the directory guard ends
// before the scratch folder does; keep folder declared first. Changes to f.market reach the
// program only after another writeMarketFiles, which also puts back the state from before any
// earlier run.
class QxmaintProgram : public ::testing::Test {
 protected:
  ScratchFolder folder{"qxmaint"};
  CurrentDirectoryGuard here{folder.path};
  MaintFixture f;

  // A market set up on 14 March 2026 (day 73): two companies, two traders.
  void SetUp() override {
    f.market.header.startDay = 73;
    // One day before the start day, so a run on 14 March has 73 - 72 = 1 day to catch up and one
    // on 16 March has 75 - 72 = 3.
    f.market.header.lastMarketDay = 72;
    const int abc = f.addCompany(flatCompany("ABC", 20.0f));
    f.addCompany(flatCompany("XYZ", 5.0f));
    const int alice = f.addTrader(activeTrader("Alice Able", 5000.0f, 73, 73));
    f.addTrader(activeTrader("Bob Baker", 10000.0f, 73, 73));
    f.addPosition(alice, abc, 200);
    writeMarketFiles(f.market);
  }

  // Runs QXMAINT to its end at 23:30 on the given date and expects exit status 0. Tests that need
  // another status or a longer wait start the program themselves. The finished run is returned so
  // that its console output can be examined.
  PtyRun run(const std::string& date, std::vector<std::string> args = {}) {
    PtyRunOptions o;
    o.program = builtProgram("QXMAINT");
    o.args = std::move(args);
    o.workDir = folder.path;
    o.fakeTime = date + " 23:30:00";
    PtyRun r = startPtyRun(o);
    EXPECT_EQ(waitForExit(r, 20000), 0);
    return r;
  }

  // Reads the header from the files, since f.market still holds what was there before the run. The
  // market is closed again before returning, so a test can start the program once more afterwards.
  MarketHeader header() {
    Market files = openMarket();
    const MarketHeader h = readMarketHeader(files);
    closeMarket(files);
    return h;
  }
};

TEST_F(QxmaintProgram, FirstRunOnTheSetupDayShowsTheStatusBlockAndWritesEverything) {
  PtyRun r = run("2026-03-14");
  const std::string out = consoleOutput(r);
  const std::string status =
      "Companies Listed On Exchange:" + kWhite + " 2\r\n" +
      kGrey + " Days Since Last Maintenance:" + kYellow + " 1\r\n" +
      kGrey + "Initial Year:" + kGreen + " 26" + kGrey + " Initial Day:" + kGreen + " 73\r\n" +
      kGrey + " Current Day:" + kGreen + " 73" + kGrey + "   Game Days:" + kWhite + " 0\r\n" +
      kGrey + "  Prime Rate:" + kRed + " 11.0\r\n" +
      kGrey + "\r\n";
  const std::string banner = "\x1b[2J\x1b[H\r\n" + kGrey + "The \x1b[1;36;40mQuarn Street \x1b[1;34;40mJorvo " + kGrey +
                             "Stock Market Simulation\r\nQuarn Street Jorvo Maintenance Utility v" + kRed + "VK3.1\r\n\r\n" + kGrey;
  // Compared as an exact prefix, so nothing may come before the banner or between it and the
  // status block. The later steps are searched for in pieces, because price moves and news are
  // drawn at random and can change what is printed between them.
  EXPECT_EQ(out.substr(0, banner.size() + status.size()), banner + status) << out;
  EXPECT_NE(out.find("Deleting Inactive Players...\r\nPacking Broker Messages...\r\n"
                     "Checking For Expired Options...\r\nUpdating Stock Prices..."),
            std::string::npos);
  EXPECT_NE(out.find("Updating Player Records.....\r\n"), std::string::npos);
  EXPECT_NE(out.find("Ranking Players.....\r\nGenerating Bulletins...\r\nGenerating Exchange Report...."),
            std::string::npos);
  EXPECT_NE(out.find("\r\n\r\nMaintenance program complete!\r\n"), std::string::npos);

  const MarketHeader h = header();
  EXPECT_EQ(h.lastMarketDay, 73.0f);
  // One trading day takes the slot from 60 round to 1, as lastMarketDay goes from 72 to 73.
  EXPECT_EQ(h.currentSlot, 1.0f);
  EXPECT_NE(fileBytes("QXJORVO").find("Bob Baker"), std::string::npos);
  // The G file carries the colour sequences that the plain bulletin goes without, so the name is
  // looked for together with its colour.
  EXPECT_NE(fileBytes("QXJORVOG").find("\x1b[1;33;40m        Bob Baker"), std::string::npos);
  EXPECT_NE(fileBytes("QXRPT").find("       200 shares owned by Alice Able"), std::string::npos);
  EXPECT_FALSE(fileBytes("QXRPTG").empty());
  // Bob, all cash, ranks first on day 0 with a rate of 0 ahead of Alice, also 0: record order.
  EXPECT_LT(fileBytes("QXJORVO").find("Alice Able"), fileBytes("QXJORVO").find("Bob Baker"));
}

TEST_F(QxmaintProgram, AMarginCallReachesTheMessageFile) {
  // The third trader added gets record 4: Alice is record 2 and Bob record 3. SetUp has already
  // written the files, so they must be written again to include this trader.
  f.addTrader(activeTrader("Deep Debt", -100.0f, 73, 73));
  writeMarketFiles(f.market);
  run("2026-03-14");
  // -100 with a day at 13 percent is -100.0356; no holdings: worth + cash is -200.07.
  RecordFile messages = openRecordFile(kBrokerMessagesFileName, kBrokerMessageRecordLength, OpenMode::existing);
  const BrokerMessage m = decodeBrokerMessage(*readRecordBytes(messages, 2));
  // Record 1 of the message file holds the count and the messages begin at record 2, so a highest
  // record of 2 means exactly one message.
  EXPECT_EQ(decodeCountHeader(*readRecordBytes(messages, 1)).highestRecord, 2);
  closeRecordFile(messages);
  EXPECT_EQ(m.trader, 4);
  EXPECT_EQ(m.unread, 1);
  // The shortfall of 200.07 is shown as the next whole dollar, 201. The call number agrees with
  // the marginCalls count checked in the trader record below.
  EXPECT_EQ(m.text, padText("03-14 Margin call #1 for $201", 74));
  Market files = openMarket();
  EXPECT_EQ(readTrader(files, 4).marginCalls, 1);
  closeMarket(files);
}

TEST_F(QxmaintProgram, SecondRunOnTheSameDayOnlyRanksAgain) {
  run("2026-03-14");
  const std::string stocks = fileBytes("QXSTOCKS.dat");
  const std::string traders = fileBytes("QXTRADER.dat");
  // Removed so that the bulletin found at the end can only come from the second run.
  std::filesystem::remove("QXJORVO");
  PtyRun r = run("2026-03-14");
  const std::string out = consoleOutput(r);
  EXPECT_NE(out.find(" Days Since Last Maintenance:" + kYellow + " 0\r\n"), std::string::npos);
  // The first run may have moved the rate, so only the lines around it are fixed.
  const std::size_t rate = out.find("  Prime Rate:" + kRed);
  ASSERT_NE(rate, std::string::npos) << out;
  // Skips the 13 characters of the label, the colour and the 5 characters of the rate, such as \"
  // 11.0\". The whole remainder must then match, so an extra step, dot or warning in a same-day
  // run would fail here.
  EXPECT_EQ(out.substr(rate + 13 + kRed.size() + 5), "\r\n" + kGrey + "\r\nRanking Players.....\r\n" +
            "Generating Bulletins...\r\nGenerating Exchange Report......\r\n\r\nMaintenance program complete!\r\n" +
            "\x1b[0m")
      << out;
  EXPECT_EQ(out.find("Deleting"), std::string::npos);
  EXPECT_EQ(fileBytes("QXSTOCKS.dat"), stocks);
  EXPECT_EQ(fileBytes("QXTRADER.dat"), traders);
  EXPECT_FALSE(fileBytes("QXJORVO").empty());
}

TEST_F(QxmaintProgram, ThreeDaysLaterCatchesUpThreeTradingDaysAndNamesTheBulletins) {
  PtyRun r = run("2026-03-16", {"BLT1"});
  EXPECT_NE(consoleOutput(r).find(" Days Since Last Maintenance:" + kYellow + " 3\r\n"), std::string::npos);
  const MarketHeader h = header();
  EXPECT_EQ(h.lastMarketDay, 75.0f);
  // Three trading days from slot 60 fill slots 1, 2 and 3.
  EXPECT_EQ(h.currentSlot, 3.0f);
  Market files = openMarket();
  const TraderRecord bob = readTrader(files, 3);
  closeMarket(files);
  // At 9 percent, 10000 earns 10000 * 9 / 36500, about 2.47, for one day. Three days of prices
  // were caught up, yet interest is not multiplied by three.
  EXPECT_EQ(bob.cash, 10000.0f + 9.0f * 10000.0f / 36500.0f);   // one day of interest per run
  EXPECT_FALSE(fileBytes("BLT1").empty());
  EXPECT_FALSE(fileBytes("BLT1G").empty());
  // The name given replaces QXJORVO for the bulletin pair, while the exchange report keeps its own
  // name, QXRPT.
  EXPECT_EQ(fileBytes("QXJORVO"), "");
  EXPECT_NE(fileBytes("QXRPT"), "");
}

TEST_F(QxmaintProgram, NoTraderMeansNoBulletins) {
  f.market.traders.clear();
  // Alice's holding goes as well, since it would otherwise refer to a trader who is no longer in
  // the market.
  f.market.positions.clear();
  writeMarketFiles(f.market);
  PtyRun r = run("2026-03-14");
  // The closing line must follow the ranking directly, which shows that both the bulletin and the
  // report steps were passed over.
  EXPECT_NE(consoleOutput(r).find("Ranking Players....\r\nMaintenance program complete!\r\n"), std::string::npos)
      << consoleOutput(r);
  EXPECT_EQ(fileBytes("QXJORVO"), "");
  EXPECT_EQ(fileBytes("QXRPT"), "");
}

TEST_F(QxmaintProgram, MissingOrDamagedFilesStopTheRunBeforeAnythingIsWritten) {
  struct Case { std::string file; std::string damage; };
  const Case cases[] = {{"QXOWNERS.dat", "missing"}, {"QXNEWS.dat", "missing"}, {"QXPMSG.dat", "missing"},
                        {"QXTRADER.dat", "short"}, {"QXSTOCKS.dat", "short"}};
  for (const Case& c : cases) {
    // Restores the full set first, so each case has only its own damage and not that of the case
    // before.
    writeMarketFiles(f.market);
    if (c.damage == "missing") {
      std::filesystem::remove(c.file);
    } else {
      const std::string bytes = fileBytes(c.file);
      // Cutting 10 bytes leaves the file with an incomplete last record.
      std::filesystem::resize_file(c.file, bytes.size() - 10);
    }
    std::vector<std::string> before;
    for (const char* name : {"QXSTOCKS.dat", "QXTRADER.dat", "QXOWNERS.dat", "QXOPTION.dat", "QXPMSG.dat",
                             "QXNEWS.dat", "QXSMSG.dat"}) {
      // Taken after the damage, so the comparison also covers the damaged file as the program
      // found it. The list of names below must keep the same order, because k pairs the two by
      // position.
      before.push_back(fileBytes(name));
    }
    PtyRunOptions o;
    o.program = builtProgram("QXMAINT");
    o.workDir = folder.path;
    // Day 79, seven days after the last market day, so a run that failed to stop would have prices
    // to move and files to change.
    o.fakeTime = "2026-03-20 23:30:00";
    PtyRun r = startPtyRun(o);
    EXPECT_EQ(waitForExit(r, 20000), 1) << c.file;
    EXPECT_NE(consoleOutput(r).find(c.file), std::string::npos) << consoleOutput(r);
    int k = 0;
    for (const char* name : {"QXSTOCKS.dat", "QXTRADER.dat", "QXOWNERS.dat", "QXOPTION.dat", "QXPMSG.dat",
                             "QXNEWS.dat", "QXSMSG.dat"}) {
      EXPECT_EQ(fileBytes(name), before[static_cast<std::size_t>(k++)]) << c.file << " changed " << name;
    }
    EXPECT_EQ(fileBytes("QXJORVO"), "");
  }
}

// 12 March is day 71, so the difference is 71 - 73 = -2. Unlike a difference of 0, which only
// ranks, a negative one still runs the account steps, but there is no trading day to advance.
TEST_F(QxmaintProgram, AClockSetBackRunsTheAccountsButMovesNoPrices) {
  run("2026-03-14");
  Market before = openMarket();
  // The first run may have moved the prime rate; the second charges at whatever it left.
  const float expectedCash = chargeInterest(readTrader(before, 3).cash, primeRate(readIndexRecord(before).primeRateStep));
  closeMarket(before);
  PtyRun r = run("2026-03-12");
  const std::string out = consoleOutput(r);
  EXPECT_NE(out.find(" Days Since Last Maintenance:" + kYellow + "-2\r\n"), std::string::npos) << out;
  // No dots or news stand between the two headings, so no company's price was processed.
  EXPECT_NE(out.find("Updating Stock Prices...\r\nUpdating Player Records....."), std::string::npos) << out;
  const MarketHeader h = header();
  // The last market day stays at 73 and is not set back to 71, so days already traded are not
  // traded again once the clock is right.
  EXPECT_EQ(h.lastMarketDay, 73.0f);
  EXPECT_EQ(h.currentSlot, 1.0f);
  Market files = openMarket();
  EXPECT_EQ(readTrader(files, 3).cash, expectedCash);
  closeMarket(files);
}

TEST_F(QxmaintProgram, TrendsFewDrawsCanOvercomeEndTheRunPressedToTheFloorPrice) {
  // Before, each of these drew the day's price for ever with the market locked. Now
  // a day's draw ends after a bounded number of tries, on 1.00 when none reached it;
  // a rare try that does reach it stands.
  struct Case { float price; int companyTrend; int marketTrend; };
  const Case cases[] = {{1.0f, -32768, 0}, {10.0f, -19200, -10497}};
  for (const Case& c : cases) {
    f.market.companies[0] = flatCompany("ABC", c.price);
    // -32768 is the lowest value the 16-bit trend field can hold.
    f.market.companies[0].trend = static_cast<std::int16_t>(c.companyTrend);
    f.market.index.trend = static_cast<std::int16_t>(c.marketTrend);
    writeMarketFiles(f.market);
    PtyRunOptions o;
    o.program = builtProgram("QXMAINT");
    o.workDir = folder.path;
    // Day 77, so each case draws 77 - 72 = 5 days of prices, and the bounds below apply to the
    // last of them.
    o.fakeTime = "2026-03-18 23:30:00";
    PtyRun r = startPtyRun(o);
    ASSERT_EQ(waitForExit(r, 30000), 0) << c.companyTrend << consoleOutput(r);
    Market files = openMarket();
    // The first company, companies[0], is record 3 of the stocks file.
    EXPECT_GE(readCompany(files, 3).price, 1.0f) << c.companyTrend;
    EXPECT_LE(readCompany(files, 3).price, c.price + 1.0f) << c.companyTrend;  // pushed down, never up much
    EXPECT_EQ(readMarketHeader(files).lastMarketDay, 77.0f);
    closeMarket(files);
  }
}

TEST_F(QxmaintProgram, SaysWhenTheSysopLogOrTheMessageFileIsNearItsLimit) {
  struct Case { int logCount; int messages; std::vector<std::string> shown; };
  // The log count in the header is one more than the number of lines: 29491 stands for 29490 lines
  // and 32767 for the full 32766. The cases place the start of the log warning above 28999 lines
  // and no later than 29490.
  const Case cases[] = {
      {29000, 100, {}},
      {29491, 100, {"Warning: the sysop log QXSMSG.dat holds 29490 of the 32766 lines it can take. Clear it as "
                    "the sysop guide says (\"A log or message file near its limit\").\r\n"}},
      {32767, 29490, {"Warning: the sysop log QXSMSG.dat is full (32766 lines): log-ons are no longer logged.",
                      "Warning: the broker message file QXPMSG.dat holds 29490 messages of the 32766 it can take; "
                      "a full file stops maintenance at its next margin call."}},
  };
  for (const Case& c : cases) {
    writeMarketFiles(f.market);
    RecordFile log = openRecordFile(kSysopLogFileName, kLogLineRecordLength, OpenMode::existing);
    // Only the header is changed and no log lines are added, so the program has to take the number
    // of lines from it.
    writeRecordBytes(log, 1, encodeLineFileHeader(static_cast<std::int16_t>(c.logCount)));
    closeRecordFile(log);
    RecordFile messages = openRecordFile(kBrokerMessagesFileName, kBrokerMessageRecordLength, OpenMode::existing);
    // Messages start at record 2, so the highest record is the number of messages plus one. For
    // 29490 messages the header says 29491 and the loop fills records 2 to 29491.
    writeRecordBytes(messages, 1, encodeCountHeader({static_cast<std::int16_t>(c.messages + 1)}, kBrokerMessageRecordLength));
    for (int m = 2; m <= c.messages + 1; ++m) {
      // These are real records, unlike the log lines, because maintenance packs this file before
      // it warns. The warning expected counts all 29490, so packing must leave them in place.
      writeRecordBytes(messages, m, encodeBrokerMessage(BrokerMessage{3, 1, padText("03-13 Margin call #1 for $5", 74)}));
    }
    closeRecordFile(messages);
    PtyRun r = run("2026-03-14");
    const std::string out = consoleOutput(r);
    if (c.shown.empty()) {
      EXPECT_EQ(out.find("Warning"), std::string::npos) << out;
      EXPECT_NE(out.find("Generating Exchange Report......\r\n\r\nMaintenance program complete!"), std::string::npos);
    }
    for (const std::string& warning : c.shown) {
      EXPECT_NE(out.find(warning), std::string::npos) << c.logCount << "\n" << out;
    }
    if (!c.shown.empty()) {
      // The first warning comes straight after the report's dots, in yellow. The check after it
      // requires the reference to the guide to end the last warning, with grey restored before the
      // closing line.
      EXPECT_NE(out.find("Generating Exchange Report......\r\n" + kYellow + "Warning: "), std::string::npos) << out;
      EXPECT_NE(out.find(" says (\"A log or message file near its limit\").\r\n" + kGrey + "\r\nMaintenance program complete!"),
                std::string::npos)
          << out;
    }
  }
}

// The company price rule every program keeps: maintenance runs on a price at either
// bound and keeps it within them; one an eighth outside stops it as a damaged file.
TEST_F(QxmaintProgram, PricesAtTheBoundsRunAndAnEighthOutsideStopsTheRun) {
  struct Case { float price; bool runs; };
  // Prices move in eighths, and these four are exact in a float, so 0.875 and 32750 lie exactly
  // one step outside the bounds.
  const Case cases[] = {{1.0f, true}, {32749.875f, true}, {0.875f, false}, {32750.0f, false}};
  for (const Case& c : cases) {
    f.market.companies[0] = flatCompany("ABC", c.price);
    writeMarketFiles(f.market);
    const std::string before = fileBytes("QXSTOCKS.dat");
    PtyRunOptions o;
    o.program = builtProgram("QXMAINT");
    o.workDir = folder.path;
    o.fakeTime = "2026-03-18 23:30:00";
    PtyRun r = startPtyRun(o);
    ASSERT_EQ(waitForExit(r, 30000), c.runs ? 0 : 1) << c.price << consoleOutput(r);
    if (!c.runs) {
      EXPECT_NE(consoleOutput(r).find("company record 3 has the price"), std::string::npos) << consoleOutput(r);
      // The message must give the range and say that nothing was changed; the byte comparison
      // below holds the program to that for the stocks file.
      EXPECT_NE(consoleOutput(r).find("not 1 ... 32749.875; set it with the editor, QXREPORT - nothing was changed"),
                std::string::npos)
          << consoleOutput(r);
      EXPECT_EQ(fileBytes("QXSTOCKS.dat"), before) << c.price;
      // A refused run leaves the bad price and the old market day on file, so the checks below
      // apply only to runs that went through.
      continue;
    }
    Market files = openMarket();
    const CompanyRecord co = readCompany(files, 3);
    // Five days are drawn from a price at the very edge, so the draws have to keep it inside the
    // bounds on each day.
    EXPECT_GE(co.price, 1.0f) << c.price;
    EXPECT_LE(co.price, 32749.875f) << c.price;
    EXPECT_EQ(readMarketHeader(files).lastMarketDay, 77.0f);
    closeMarket(files);
  }
}

}  // namespace qxmaint_program_test
