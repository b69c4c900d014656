// Failed writes (a full disk, a folder that cannot be written) stop the
// programs with a message and a non-zero status, never with a success line.
// The file-size limit of prlimit stands in for a full disk: every write past
// it fails, so with a limit of 0 no write succeeds at all, as in a read-only
// folder (which root, who runs CI, could still write).

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/game/door_call.h"
#include "tests/game/market_fixture.h"
#include "tests/support/market_builder.h"
#include "tests/support/market_snapshot.h"
#include "tests/support/pty_harness.h"
#include "tests/support/scratch_dir.h"

namespace write_failure_test {

// No faked clock under the limit: libfaketime's own files would meet it before
// the program starts. The outcome does not depend on the date.
PtyRunOptions limited(const std::string& program, const std::string& folder, long fileSizeLimit) {
  PtyRunOptions o;
  o.program = "/usr/bin/prlimit";
  o.args = {"--fsize=" + std::to_string(fileSizeLimit), builtProgram(program)};
  o.workDir = folder;
  return o;
}

struct WriteFailure : ::testing::Test {
  ScratchFolder folder{"writefail"};
  void SetUp() override {
    MarketDescription d;  // set up on 14 March 2026: six trading days to catch up
    d.companies = {BuiltCompany{"ABC", "Alpha Bits", 20.0f, {}, 0, 15, 0},
                   BuiltCompany{"XYZ", "Xylo Works", 5.0f, {}, 0, 15, 0}};
    d.traders = {BuiltTrader{"Alice Able", 5000, {}, 0, 73, 73, 0, 0}};
    buildMarket(folder.path, d);
  }
  std::vector<std::string> dataFiles() const { return dataFileContents(folder.path); }
};

TEST_F(WriteFailure, MaintenanceStopsAtTheFirstFailedWrite) {
  const auto before = dataFiles();
  PtyRun r = startPtyRun(limited("QXMAINT", folder.path, 0));
  EXPECT_EQ(waitForExit(r, 20000), 1) << consoleOutput(r);
  EXPECT_NE(consoleOutput(r).find("QXMAINT stopped: "), std::string::npos) << consoleOutput(r);
  EXPECT_EQ(consoleOutput(r).find("Maintenance program complete!"), std::string::npos);
  EXPECT_EQ(dataFiles(), before);
}

TEST_F(WriteFailure, MaintenanceReportsABulletinItCannotWrite) {
  // A folder in the bulletin's place cannot be written, not even by root.
  for (const char* bulletin : {"QXJORVOG", "QXRPT"}) {
    SetUp();
    std::filesystem::create_directory(folder.path + "/" + bulletin);
    PtyRunOptions o;
    o.program = builtProgram("QXMAINT");
    o.workDir = folder.path;
    o.fakeTime = "2026-03-20 23:30:00";
    PtyRun r = startPtyRun(o);
    EXPECT_EQ(waitForExit(r, 20000), 1) << bulletin << consoleOutput(r);
    EXPECT_NE(consoleOutput(r).find("QXMAINT stopped: "), std::string::npos) << bulletin << consoleOutput(r);
    EXPECT_NE(consoleOutput(r).find(bulletin), std::string::npos) << bulletin << consoleOutput(r);
    EXPECT_EQ(consoleOutput(r).find("Maintenance program complete!"), std::string::npos) << bulletin;
    std::filesystem::remove(folder.path + "/" + bulletin);
  }
}

TEST_F(WriteFailure, SetupReportsAFailedWriteInsteadOfCompleting) {
  for (long limit : {0L, 3000L}) {
    { std::ofstream(folder.path + "/QXSETUP.ini") << "\"NEW New Company\",12\r\n\"OLD Old Company\",30\r\n"; }
    PtyRun r = startPtyRun(limited("QXSETUP", folder.path, limit));
    ASSERT_TRUE(waitForConsole(r, "]?")) << consoleOutput(r);
    typeOnConsole(r, "y");
    ASSERT_TRUE(waitForConsole(r, "password"));
    typeOnConsole(r, "\r");
    EXPECT_EQ(waitForExit(r, 20000), 1) << limit << consoleOutput(r);
    EXPECT_NE(consoleOutput(r).find("Setup failed: "), std::string::npos) << limit << consoleOutput(r);
    EXPECT_EQ(consoleOutput(r).find("Initialization completed"), std::string::npos) << limit;
  }
}

// The door with its data files limited to `fileSizeLimit` bytes each.
PtyRun limitedCall(const MarketFixture& market, long fileSizeLimit) {
  CurrentDirectoryGuard here{market.folder.path};
  Caller caller;
  writeCallFiles(caller);
  PtyRunOptions o;
  o.program = "/usr/bin/prlimit";
  o.args = {"--fsize=" + std::to_string(fileSizeLimit), builtProgram("QXJORVO"), "QXJORVO.CFG"};
  o.workDir = market.folder.path;
  o.callerLine = true;
  o.fakeTime = caller.fakeTime;  // libfaketime's own few bytes stay below the limit
  return startPtyRun(o);
}

TEST(DoorWriteFailure, AFailedWriteEndsTheCallInTheErrorTrapWithItsCode) {
  MarketFixture market;
  market.companies = {MarketFixture::company("AAA", "Alpha Industries", 20)};
  market.traders = {MarketFixture::trader("JOHN SMITH", 10000, 73)};
  market.logLines = {std::string(60, '*'), "03-14 at 10:00 - Quarn Street Jorvo Initialized!"};
  market.write();
  // The log-on's line goes into record 4 of QXSMSG.dat, at bytes 216 ... 287: past the limit.
  PtyRun run = limitedCall(market, 200);
  ASSERT_TRUE(answer(run, "] To Continue...", ""));
  EXPECT_TRUE(waitForLine(run, "Thanks For Playing The Quarn Street Jorvo", 8000)) << lineOutput(run);
  EXPECT_GE(waitForExit(run, 8000), 0);
  const std::string log = fileContents(market.folder.path + "/DOORPRGM.err");
  EXPECT_EQ(log.substr(0, 42), "Quarn Street Jorvo --> Unspecified error\r\n") << log;
  EXPECT_EQ(log.substr(42, 19), "  Error 61 At Line ") << log;
  EXPECT_EQ(lineOutput(run).find("Your Command, Sir"), std::string::npos);
}

}  // namespace write_failure_test
