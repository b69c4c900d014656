// The door and maintenance meeting damaged data files: both stop at the
// opening with the file and the fault named, and write nothing.

#include <gtest/gtest.h>

#include "tests/game/door_call.h"
#include "tests/game/market_fixture.h"
#include "tests/support/market_snapshot.h"

namespace damaged_files_program_test {

// A small market that is sound except for one number. The files are written first and the owners'
// header is raised to 40 afterwards, since the change needs an existing file to work on.
struct DamagedFiles : ::testing::Test {
  MarketFixture market;
  void SetUp() override {
    market.companies = {MarketFixture::company("AAA", "Alpha Industries", 20)};
    market.traders = {MarketFixture::trader("JOHN SMITH", 10000, 73)};
    market.write();
    // The owners' header counts 40 records; the file holds its header and one free record.
    RecordFile owners = openRecordFile(kOwnersFileName, kOwnerRecordLength, OpenMode::existing);
    writeCountHeader(owners, 40);
    closeRecordFile(owners);
  }
};

// Both programs must give this same wording, with the header's count and the number of records
// found: 40 against 2.
const char* const kFault = "QXOWNERS.dat: the header counts 40 records but the file holds 2";

// The caller gets a bell, the fault and a request to tell the sysop, and is then sent back to the
// board.
TEST_F(DamagedFiles, TheDoorTellsTheCallerAndTouchesNothing) {
  Caller caller;
  PtyRun run = startCall(caller);
  const std::vector<std::string> before = dataFileContents(market.folder.path);
  ASSERT_TRUE(answer(run, "] To Continue...", ""));
  ASSERT_TRUE(waitForLine(run, "Returning to Test Board", 8000)) << lineOutput(run);
  EXPECT_NE(lineOutput(run).find(std::string("\aThe stock market files on this board are damaged: ") + kFault +
                                 ".\r\n\r\nPlease tell the sysop; nothing has been changed.\r\n"),
            std::string::npos)
      << lineOutput(run);
  // Any status from 0 up will do here, whereas maintenance has to end with 1.
  EXPECT_GE(waitForExit(run, 8000), 0);
  EXPECT_EQ(dataFileContents(market.folder.path), before);
}

TEST_F(DamagedFiles, MaintenanceStopsBeforeItsFirstStep) {
  const std::vector<std::string> before = dataFileContents(market.folder.path);
  PtyRunOptions o;
  o.program = builtProgram("QXMAINT");
  o.workDir = market.folder.path;
  o.fakeTime = "2027-03-20 23:30:00";
  PtyRun run = startPtyRun(o);
  EXPECT_EQ(waitForExit(run, 10000), 1);
  EXPECT_NE(consoleOutput(run).find(std::string("QXMAINT stopped: ") + kFault), std::string::npos)
      << consoleOutput(run);
  // The heading of a working step must be absent, which shows that the stop came before traders
  // were looked at.
  EXPECT_EQ(consoleOutput(run).find("Deleting Inactive Players"), std::string::npos);
  EXPECT_EQ(dataFileContents(market.folder.path), before);
}

}  // namespace damaged_files_program_test
