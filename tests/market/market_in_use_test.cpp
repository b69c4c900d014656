// One program at a time: whole programs meeting a market another one holds.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "market/maintenance_notice.h"
#include "market/market_lock.h"
#include "tests/support/market_builder.h"
#include "tests/support/market_snapshot.h"
#include "tests/support/pty_harness.h"
#include "tests/support/scratch_dir.h"

namespace market_in_use_test {

struct MarketInUse : ::testing::Test {
  ScratchFolder folder{"inuse"};

  void SetUp() override {
    MarketDescription d;
    d.companies = {BuiltCompany{"ABC", "Alpha Bits", 20.0f, {}, 0, 15, 0}};
    d.traders = {BuiltTrader{"Alice Able", 5000, {}, 0, 73, 73, 0, 0}};
    buildMarket(folder.path, d);
  }
  // The contents of the data files, to compare before and after a run.
  std::vector<std::string> dataFiles() const { return dataFileContents(folder.path); }
  // Runs a built program on a pseudo-terminal in the scratch folder under a fixed date. Extra
  // environment settings are how a test sets the program's wait or notice.
  PtyRun start(const std::string& program, std::vector<std::pair<std::string, std::string>> env = {}) {
    PtyRunOptions o;
    o.program = builtProgram(program);
    o.workDir = folder.path;
    o.fakeTime = "2026-03-14 23:30:00";
    o.env = std::move(env);
    return startPtyRun(o);
  }
};

TEST_F(MarketInUse, MaintenanceGivesUpAfterItsWaitWithoutWriting) {
  // The test process holds the lock itself, so the program started below meets a market in use.
  auto held = tryLockMarket(folder.path);
  ASSERT_TRUE(held);
  const auto before = dataFiles();
  PtyRun r = start("QXMAINT", {{"QXMAINT_WAIT_SECONDS", "1"}});
  EXPECT_EQ(waitForExit(r), 1);
  EXPECT_NE(consoleOutput(r).find("The market is in use by another program: waiting up to 1 seconds..."),
            std::string::npos)
      << consoleOutput(r);
  EXPECT_NE(consoleOutput(r).find("QXMAINT stopped: the market was still in use after 1 seconds - nothing was changed"),
            std::string::npos)
      << consoleOutput(r);
  // This text belongs to the maintenance run proper; its absence shows that the program stopped
  // before getting that far.
  EXPECT_EQ(consoleOutput(r).find("Companies Listed"), std::string::npos);
  EXPECT_EQ(dataFiles(), before);
  EXPECT_FALSE(std::filesystem::exists(folder.path + "/QXJORVO"));
}

TEST_F(MarketInUse, MaintenanceRunsOnceTheMarketIsFree) {
  auto held = tryLockMarket(folder.path);
  ASSERT_TRUE(held);
  PtyRun r = start("QXMAINT", {{"QXMAINT_WAIT_SECONDS", "20"}});
  // The lock may be released only after the program has said it is waiting, or the test could pass
  // without any wait.
  ASSERT_TRUE(waitForConsole(r, "waiting up to 20 seconds"));
  drainFor(r, 300);
  EXPECT_FALSE(r.exited);
  releaseMarketLock(*held);
  EXPECT_EQ(waitForExit(r, 20000), 0);
  EXPECT_NE(consoleOutput(r).find("Maintenance program complete!"), std::string::npos) << consoleOutput(r);
  // Once it has ended, the kernel has let go of its lock.
  EXPECT_TRUE(tryLockMarket(folder.path));
}

// Maintenance waits for the calls no longer than the notice it gives them and
// the minute they take to end, unless told another wait; the notice it gives
// stands while it waits.
TEST_F(MarketInUse, MaintenanceWaitsAsLongAsItsNoticeAndAMinute) {
  // The settings for one run, the two texts expected on its console, and the seconds until closing
  // that its notice should give.
  struct Case {
    std::vector<std::pair<std::string, std::string>> env;
    const char* waiting;
    const char* told;
    double closesIn;
  };
  // Five minutes of notice and one to end make 300 + 60 = 360 seconds, and a notice that is not a
  // number falls back to five. A wait set directly limits the notice: 180 seconds less the minute
  // leaves two minutes, while 1800 still gives five.
  const Case cases[] = {
      {{}, "waiting up to 360 seconds...", "closes for maintenance in 5 minutes", 300},
      {{{"QXMAINT_NOTICE_MINUTES", "1"}}, "waiting up to 120 seconds...", "closes for maintenance in 1 minute", 60},
      {{{"QXMAINT_NOTICE_MINUTES", "ten"}}, "waiting up to 360 seconds...", "in 5 minutes", 300},
      {{{"QXMAINT_WAIT_SECONDS", "1800"}}, "waiting up to 1800 seconds...", "in 5 minutes", 300},
      {{{"QXMAINT_WAIT_SECONDS", "180"}}, "waiting up to 180 seconds...", "in 2 minutes", 120},
  };
  auto held = tryLockMarket(folder.path);
  ASSERT_TRUE(held);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.waiting);
    PtyRun r = start("QXMAINT", c.env);
    ASSERT_TRUE(waitForConsole(r, c.told)) << consoleOutput(r);
    EXPECT_NE(consoleOutput(r).find(c.waiting), std::string::npos) << consoleOutput(r);
    const std::optional<double> left = secondsUntilMaintenance(folder.path);
    ASSERT_TRUE(left);
    // The 30 seconds below allow for time passed since the notice was given; the hundredth above
    // covers rounding.
    EXPECT_GT(*left, c.closesIn - 30);
    EXPECT_LE(*left, c.closesIn + 0.01);
    // The lock stays held through the loop, so the program would otherwise wait out its minutes.
    stopPtyRun(r);
    waitForExit(r);
    // The notice must end with its program, or the next case would find this one still standing.
    EXPECT_FALSE(secondsUntilMaintenance(folder.path)) << "a notice left standing";
  }
}

}  // namespace market_in_use_test
