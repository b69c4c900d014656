// QXMAINT and QXSETUP in a market folder they may not write, with no lock file
// yet: they name the real cause. Root writes any folder, so under root the
// programs run as the user nobody.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/pty_harness.h"
#include "tests/support/scratch_dir.h"

namespace read_only_folder_test {

TEST(ReadOnlyFolder, TheLockFileThatCannotBeMadeIsReportedAsPermissionDenied) {
  // Before, both said "QXMARKET.lck: No such file or directory".
  ScratchFolder folder{"readonly"};
  std::ofstream(folder.path + "/QXSETUP.ini") << "\"AAA Alpha\",10\n";
  std::ofstream(folder.path + "/QXSTOCKS.dat") << "the old market";
  ASSERT_EQ(chmod(folder.path.c_str(), 0555), 0);
  struct Case { const char* program; const char* shown; };
  const Case cases[] = {{"QXMAINT", "QXMAINT stopped: QXMARKET.lck: Permission denied\r\n"},
                        {"QXSETUP", "QXSETUP: QXMARKET.lck: Permission denied\r\n"}};
  for (const Case& c : cases) {
    PtyRunOptions o;
    if (geteuid() == 0) {
      o.program = "/usr/bin/setpriv";
      o.args = {"--reuid=65534", "--regid=65534", "--clear-groups", builtProgram(c.program)};
    } else {
      o.program = builtProgram(c.program);
    }
    o.workDir = folder.path;
    PtyRun r = startPtyRun(o);
    EXPECT_EQ(waitForExit(r, 20000), 1) << c.program << consoleOutput(r);
    EXPECT_NE(consoleOutput(r).find(c.shown), std::string::npos) << consoleOutput(r);
    EXPECT_EQ(consoleOutput(r).find("Do you wish"), std::string::npos) << c.program;  // before any question
  }
  chmod(folder.path.c_str(), 0700);
  EXPECT_FALSE(std::filesystem::exists(folder.path + "/QXMARKET.lck"));
}

}  // namespace read_only_folder_test
