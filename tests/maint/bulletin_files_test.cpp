// The bulletin files QXMAINT writes: whole or not at all, and never through a link.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/maint_fixture.h"
#include "tests/support/pty_harness.h"
#include "tests/support/scratch_dir.h"

namespace bulletin_files_test {

namespace fs = std::filesystem;

struct BulletinFiles : ::testing::Test {
  ScratchFolder folder{"bulletins"};
  CurrentDirectoryGuard here{folder.path};
  MaintFixture f;

  // Two companies, one trader holding 400 lots of shares: an exchange report of some 20 KB.
  void SetUp() override {
    f.market.header.startDay = 73;
    f.market.header.lastMarketDay = 73;  // maintained today: only the ranking and the bulletins
    const int abc = f.addCompany(flatCompany("ABC", 20.0f));
    f.addCompany(flatCompany("XYZ", 5.0f));
    const int alice = f.addTrader(activeTrader("Alice Able", 5000.0f, 73, 73));
    for (int k = 0; k < 400; ++k) f.addPosition(alice, abc, 1);
    writeMarketFiles(f.market);
  }
  PtyRun run(const std::vector<std::string>& prlimit = {}) {
    PtyRunOptions o;
    o.program = prlimit.empty() ? builtProgram("QXMAINT") : "/usr/bin/prlimit";
    if (!prlimit.empty()) {
      o.args = prlimit;
      o.args.push_back(builtProgram("QXMAINT"));
    }
    o.fakeTime = "2026-03-14 23:30:00";  // libfaketime's own few bytes stay below the limit
    o.workDir = folder.path;
    return startPtyRun(o);
  }
  bool noTemporaries() const {
    for (const auto& e : fs::directory_iterator(folder.path)) {
      if (e.path().filename().string().find(".qxnew") != std::string::npos) return false;
    }
    return true;
  }
};

TEST_F(BulletinFiles, ABulletinLinkedToAnOutsideFileIsReplacedNotWrittenThrough) {
  // Before, a QXRPT linked to a file outside the market was overwritten with the report.
  ScratchFolder outside{"outside"};
  const std::string victim = outside.path + "/precious";
  std::ofstream(victim) << "not a bulletin";
  for (const char* name : {"QXRPT", "QXJORVOG"}) fs::create_symlink(victim, name);
  PtyRun r = run();
  ASSERT_EQ(waitForExit(r, 20000), 0) << consoleOutput(r);
  EXPECT_EQ(fileBytes(victim), "not a bulletin");
  for (const char* name : {"QXRPT", "QXJORVOG"}) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name))) << name;
  }
  EXPECT_NE(fileBytes("QXRPT").find("shares owned by Alice Able"), std::string::npos);
  EXPECT_GT(fileBytes("QXRPT").size(), 12000u);  // the size the next test limits files to
  EXPECT_TRUE(noTemporaries());
}

TEST_F(BulletinFiles, AFullDiskLeavesTheOldReportWhole) {
  // Before, the report was cut at the limit: the BBS then showed half a report.
  std::ofstream("QXRPT") << "yesterday's report\r\n";
  PtyRun r = run({"--fsize=12000"});
  EXPECT_EQ(waitForExit(r, 20000), 1) << consoleOutput(r);
  EXPECT_NE(consoleOutput(r).find("QXMAINT stopped: QXRPT: File too large"), std::string::npos) << consoleOutput(r);
  EXPECT_EQ(fileBytes("QXRPT"), "yesterday's report\r\n");
  EXPECT_TRUE(noTemporaries());
}

}  // namespace bulletin_files_test
