// The command lines of QXMAINT and QXSETUP: help and version answer without
// touching the folder; unknown options and odd bulletin names are refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/maint_fixture.h"
#include "tests/support/pty_harness.h"
#include "tests/support/scratch_dir.h"

namespace program_arguments_test {

// Gathers bare file names in a set, so two listings compare equal whatever order the directory
// yields them in. It shows files added or removed but not changed contents, so the test compares
// the bytes of QXSTOCKS.dat separately.
std::set<std::string> folderListing(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

TEST(ProgramArguments, HelpVersionAndRefusalsLeaveTheMarketFolderAsItWas) {
  ScratchFolder folder{"qxargs"};
  CurrentDirectoryGuard here{folder.path};
  MaintFixture f;
  f.market.header.startDay = 73;
  // Day 73 is 14 March (31 + 28 + 14), the date faked below, so one trading day is still due. A
  // run that wrongly went on past its arguments would have work to do, and the checks on the
  // folder could show it.
  f.market.header.lastMarketDay = 72;  // a day not yet maintained
  f.addCompany(flatCompany("ABC", 20.0f));
  f.addTrader(activeTrader("Alice Able", 5000.0f, 73, 73));
  writeMarketFiles(f.market);
  const std::set<std::string> before = folderListing(folder.path);
  const std::string stocks = fileBytes("QXSTOCKS.dat");

  struct Case { std::string program; std::vector<std::string> args; int status; std::string shown; };
  // Status 0 goes with an answer and 2 with a refusal; shown need only occur somewhere in the
  // output. BLT1 before --help checks that help is found after a bulletin name too, and --helpG
  // that an option must match whole, not just by its beginning.
  const Case cases[] = {
      {"QXMAINT", {"--help"}, 0, "Usage: QXMAINT [--help] [--version] [BULLETIN]\r\n"},
      {"QXMAINT", {"-h"}, 0, "  --version  show the version and exit\r\n"},
      {"QXMAINT", {"BLT1", "--help"}, 0, "Usage: QXMAINT"},
      {"QXMAINT", {"--version"}, 0, "QXMAINT VK3.1\r\n"},
      {"QXMAINT", {"-x"}, 2, "QXMAINT: unknown option '-x'\r\nUsage: QXMAINT [--help] [--version] [BULLETIN]\r\n"},
      {"QXMAINT", {"--helpG"}, 2, "unknown option '--helpG'"},
      {"QXMAINT", {"../BLT1"}, 2, "QXMAINT: the bulletin name must be a plain file name: '../BLT1'\r\n"},
      {"QXMAINT", {"/tmp/BLT1"}, 2, "plain file name"},
      {"QXMAINT", {".."}, 2, "plain file name"},
      {"QXMAINT", {""}, 2, "plain file name"},
      {"QXMAINT", {"BLT1", "BLT2"}, 2, "QXMAINT: unexpected argument 'BLT2'"},
      {"QXSETUP", {"--help"}, 0, "Usage: QXSETUP [--help] [--version]\r\nCreates a new market"},
      {"QXSETUP", {"--version"}, 0, "QXSETUP 3.1\r\n"},
      {"QXSETUP", {"-y"}, 2, "QXSETUP: unknown option '-y'\r\nUsage: QXSETUP [--help] [--version]\r\n"},
      {"QXSETUP", {"QXSETUP.ini"}, 2, "QXSETUP: unexpected argument 'QXSETUP.ini'"},
  };
  for (const Case& c : cases) {
    PtyRunOptions o;
    o.program = builtProgram(c.program);
    o.args = c.args;
    o.workDir = folder.path;
    o.fakeTime = "2026-03-14 23:30:00";
    PtyRun r = startPtyRun(o);
    const std::string label = c.program + " " + (c.args.empty() ? "" : c.args.front());
    EXPECT_EQ(waitForExit(r, 20000), c.status) << label;
    EXPECT_NE(consoleOutput(r).find(c.shown), std::string::npos) << label << ": " << consoleOutput(r);
    // A maintenance run opens with colour and clear-screen sequences, so an escape byte here would
    // mean that the program had gone beyond plain text.
    EXPECT_EQ(consoleOutput(r).find("\x1b"), std::string::npos) << label;
    EXPECT_EQ(folderListing(folder.path), before) << label;  // no lock file, no bulletin
    EXPECT_EQ(fileBytes("QXSTOCKS.dat"), stocks) << label;
  }
}

}  // namespace program_arguments_test
