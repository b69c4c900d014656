// The sysop's helpers: the log printer, the new-market command and the install rules.

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/game/market_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

struct CommandResult {
  int status = -1;
  std::string out, err;
};

// Runs a shell command line with its output caught in files of `scratch`.
CommandResult run(const std::string& command, const std::string& scratch) {
  const std::string out = scratch + "/.out", err = scratch + "/.err";
  const int raw = std::system((command + " >" + out + " 2>" + err + " </dev/null").c_str());
  CommandResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = fileText(out);
  r.err = fileText(err);
  fs::remove(out);
  fs::remove(err);
  return r;
}

const std::string kLogPrinter = std::string(QX_BUILD_DIR) + "/qxjorvo-sysop-log";
const std::string kNewMarket = std::string(QX_BUILD_DIR) + "/qxjorvo-new-market";
const char* const kGameFiles[] = {"QXOPEN", "QXOPENG", "QXCLOSE", "QXCLOSEG", "QXHELP.doc"};

TEST(SysopLogPrinter, PrintsEveryLineAsTextWithoutChangingTheFile) {
  MarketFixture market;
  market.logLines = {std::string(60, '*'), "12-21 at 22:15 - Quarn Street Jorvo Initialized!",
                     "12-22 at 09:05 - EVIL \x1b[2JMAN (2) Logged on", "12-22 at 09:06 - J\x94RG \x9b\x7f (3) Logged on"};
  market.write();
  const std::string before = fileText(kSysopLogFileName);
  const CommandResult r = run(kLogPrinter + " " + market.folder.path, market.folder.path);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, std::string(60, '*') + "\n12-21 at 22:15 - Quarn Street Jorvo Initialized!\n" +
                       "12-22 at 09:05 - EVIL ?[2JMAN (2) Logged on\n" +
                       "12-22 at 09:06 - J\xc3\xb6RG \xc2\xa2? (3) Logged on\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(fileText(kSysopLogFileName), before);
  // With no folder named, the current one.
  EXPECT_EQ(run(kLogPrinter, market.folder.path).out, r.out);
}

TEST(SysopLogPrinter, ReportsAMissingOrDamagedLog) {
  ScratchFolder empty{"log"};
  CommandResult r = run(kLogPrinter + " " + empty.path, empty.path);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("QXSMSG.dat"), std::string::npos) << r.err;

  MarketFixture market;
  market.logLines = {"first", "second"};
  market.write();
  RecordFile log = openRecordFile(kSysopLogFileName, kLogLineRecordLength, OpenMode::existing);
  writeRecordBytes(log, 1, encodeLineFileHeader(40));
  closeRecordFile(log);
  r = run(kLogPrinter + " " + market.folder.path, market.folder.path);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "first\nsecond\n");  // what is there is still shown
  EXPECT_NE(r.err.find("counts 40 lines but holds 3"), std::string::npos) << r.err;
}

TEST(NewMarketCommand, CopiesTheGameFilesAndKeepsWhatIsThere) {
  ScratchFolder scratch{"newmarket"};
  const std::string folder = scratch.path + "/market one";
  CommandResult r = run(kNewMarket + " '" + folder + "'", scratch.path);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* f : kGameFiles) {
    EXPECT_EQ(fileText(folder + "/" + f), fileText(std::string(QX_SOURCE_DIR) + "/data/" + f)) << f;
  }
  EXPECT_EQ(fs::exists(folder + "/QXSETUP.ini"), fs::exists(std::string(QX_SOURCE_DIR) + "/data/QXSETUP.ini"));

  // The sysop's own company list, under any letter case, and screens stay.
  const std::string own = scratch.path + "/own";
  fs::create_directory(own);
  { std::ofstream(own + "/qxsetup.ini") << "\"AAA Alpha\",10\n"; }
  { std::ofstream(own + "/QXOPENG") << "my screen\r\n"; }
  r = run(kNewMarket + " " + own, scratch.path);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("copied  " + own + "/QXOPEN\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("kept    " + own + "/QXOPENG\n"), std::string::npos) << r.out;
  EXPECT_EQ(fileText(own + "/QXOPENG"), "my screen\r\n");
  EXPECT_EQ(fileText(own + "/qxsetup.ini"), "\"AAA Alpha\",10\n");
  EXPECT_FALSE(fs::exists(own + "/QXSETUP.ini"));
}

TEST(NewMarketCommand, RefusesAFolderThatHoldsAMarket) {
  ScratchFolder scratch{"newmarket"};
  { std::ofstream(scratch.path + "/qxstocks.dat") << "x"; }
  const CommandResult r = run(kNewMarket + " " + scratch.path, scratch.path);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("already holds a market"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(scratch.path + "/QXOPEN"));
  EXPECT_EQ(run(kNewMarket, scratch.path).status, 2);
}

TEST(InstallRules, PutTheProgramsAndTheGameFilesInTheUsualPlaces) {
  ScratchFolder prefix{"install"};
  const CommandResult r =
      run("cmake --install " + std::string(QX_BUILD_DIR) + " --prefix " + prefix.path, prefix.path);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* program : {"QXJORVO", "QXMAINT", "QXSETUP", "QXREPORT"}) {
    if (fs::exists(std::string(QX_BUILD_DIR) + "/" + program)) {
      EXPECT_TRUE(fs::exists(prefix.path + "/bin/" + program)) << program;
    }
  }
  EXPECT_TRUE(fs::exists(prefix.path + "/bin/qxjorvo-sysop-log"));
  for (const char* f : kGameFiles) EXPECT_TRUE(fs::exists(prefix.path + "/share/qxjorvo/" + f)) << f;
  EXPECT_TRUE(fs::exists(prefix.path + "/share/doc/qxjorvo/sysop-guide.md"));
  EXPECT_TRUE(fs::exists(prefix.path + "/share/doc/qxjorvo/examples/qxmaint.timer"));

  // The installed command finds the installed game files wherever the prefix is.
  const std::string folder = prefix.path + "/market";
  const CommandResult made = run("env -u QXJORVO_DATA_DIR " + prefix.path + "/bin/qxjorvo-new-market " + folder,
                                 prefix.path);
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(fileText(folder + "/QXHELP.doc"), fileText(std::string(QX_SOURCE_DIR) + "/data/QXHELP.doc"));
}

}  // namespace
