// QXMAINT and QXSETUP with their output going to a log file (cron, a journal,
// ">> QXMAINT.log"): plain lines, progress as counts, a start and an end line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/maint_fixture.h"
#include "tests/support/pty_harness.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/text_patterns.h"

namespace plain_output_test {

// Returns the bytes unchanged, so stray carriage returns stay visible to expectPlainLines. A log
// that cannot be opened gives an empty text.
std::string logText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// No escape sequences, bells, carriage returns or backspaces, and no line longer than `longest`.
void expectPlainLines(const std::string& text, std::size_t longest) {
  EXPECT_EQ(text.find_first_of("\x1b\a\r\b"), std::string::npos) << text;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), longest) << line;
}

// Only the output goes to the log; the program still has the terminal for its input. Runs given
// the same log add to its end.
PtyRun runLogged(const std::string& program, const std::string& folder, const std::string& log,
                 const std::string& date) {
  PtyRunOptions o;
  o.program = builtProgram(program);
  o.workDir = folder;
  o.fakeTime = date;
  o.outputFile = log;
  return startPtyRun(o);
}

TEST(PlainOutput, MaintenanceIntoALogWritesPlainLinesWithCountsAndSaysHowItEnded) {
  ScratchFolder folder{"plainmaint"};
  CurrentDirectoryGuard here{folder.path};
  MaintFixture f;
  f.market.header.startDay = 73;
  // 14 March is day 73, so the run on 16 March is on day 75 and has days 73, 74 and 75 to make up:
  // 3 days * 2 companies = 6 price updates.
  f.market.header.lastMarketDay = 72;
  f.addCompany(flatCompany("ABC", 20.0f));
  f.addCompany(flatCompany("XYZ", 5.0f));
  for (int k = 0; k < 300; ++k) f.addTrader(activeTrader("Trader " + std::to_string(k), 5000.0f, 73, 73));
  writeMarketFiles(f.market);
  const std::string log = folder.path + "/QXMAINT.log";

  PtyRun r = runLogged("QXMAINT", folder.path, log, "2026-03-16 23:30:00");
  ASSERT_EQ(waitForExit(r, 30000), 0);
  const std::string text = logText(log);
  expectPlainLines(text, 100);
  // rfind from position 0 matches only at the very start of the text. The seconds are left out
  // because the clock runs on while the program starts.
  EXPECT_EQ(text.rfind("QXMAINT started 2026-03-16 23:30:", 0), 0u) << text;
  EXPECT_NE(text.find("\nQuarn Street Jorvo Maintenance Utility vVK3.1\n\nCompanies Listed On Exchange: 2\n"),
            std::string::npos)
      << text;
  // Three days of two companies; news flashes, if any, are counted on the same line.
  EXPECT_TRUE(containsPattern(text, "\nUpdating Stock Prices\\.\\.\\. \\(6\\)( with [0-9]+ news flash\\(es\\))?\n"))
      << text;
  EXPECT_NE(text.find("\nUpdating Player Records... (300)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nGenerating Exchange Report... (2)\n"), std::string::npos) << text;
  // The $ ties the end line to the end of the log, so nothing may follow it; only the duration is
  // left open.
  EXPECT_TRUE(containsPattern(text, "\nMaintenance program complete!\nQXMAINT ended after [0-9]+\\.[0-9] s: completed\n$"))
      << text;
  EXPECT_EQ(consoleOutput(r), "");  // nothing on the terminal it was started from

  // A failed run says so in its last line and its exit status.
  std::filesystem::remove("QXNEWS.dat");
  PtyRun failed = runLogged("QXMAINT", folder.path, log, "2026-03-17 23:30:00");
  ASSERT_EQ(waitForExit(failed, 30000), 1);
  // The second run wrote behind the first, so the first run's length is where its own text begins.
  const std::string second = logText(log).substr(text.size());
  expectPlainLines(second, 200);
  EXPECT_NE(second.find("QXMAINT stopped: "), std::string::npos) << second;
  EXPECT_TRUE(containsPattern(second, "\nQXMAINT ended after [0-9]+\\.[0-9] s: failed, exit status 1\n$"))
      << second;
}

TEST(PlainOutput, SetupIntoALogWritesPlainLines) {
  ScratchFolder folder{"plainsetup"};
  { std::ofstream(folder.path + "/QXSETUP.ini") << "\"AAA Alpha\",10\n\"BBB Beta\",20\n\"CCC Gamma\",30\n"; }
  const std::string log = folder.path + "/setup.log";
  PtyRun r = runLogged("QXSETUP", folder.path, log, "2026-03-14 10:00:00");
  // The question goes to the log, so there is no console text to wait for. The keys are typed at
  // once and the terminal holds them until the program reads.
  typeOnConsole(r, "y");
  typeOnConsole(r, "\r");
  ASSERT_EQ(waitForExit(r, 30000), 0);
  const std::string text = logText(log);
  expectPlainLines(text, 100);
  EXPECT_EQ(text.rfind("QXSETUP started 2026-03-14 10:00:", 0), 0u) << text;
  // The typed y is not in the log, yet the question's line must still be ended before the title
  // follows.
  EXPECT_NE(text.find("\nDo you wish to continue [y/N]?\nThe Quarn Street Jorvo Stock Market Simulation\n"),
            std::string::npos)
      << text;
  // Progress is the number of companies in the ini file, three here, in place of one mark for
  // each.
  EXPECT_NE(text.find("\nLoading QXSETUP.ini... (3)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nInitializing 3 companies... (3) Trading began 60 days ago!\n"), std::string::npos) << text;
  EXPECT_TRUE(containsPattern(text, "\nInitialization completed\nQXSETUP ended after [0-9]+\\.[0-9] s: completed\n$"))
      << text;
}

}  // namespace plain_output_test
