// The sysop's helpers: the log printer, the new-market command and the install rules.

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/game/market_fixture.h"
#include "tests/support/market_snapshot.h"

namespace sysop_tools_test {

namespace fs = std::filesystem;

// The status stays -1 unless the shell exited normally, so a command line that could not be run
// never looks like one of the expected exit codes.
struct CommandResult {
  int status = -1;
  std::string out, err;
};

// Runs a shell command line with its output caught in files of `scratch`.
CommandResult run(const std::string& command, const std::string& scratch) {
  const std::string out = scratch + "/.out", err = scratch + "/.err";
  // The redirections are added at the end, so in a line such as a && b they catch only b. Input
  // comes from /dev/null, so a command that reads it meets end of file instead of waiting. The
  // shell inherits the test's current directory, which matters for commands run without a folder
  // name. Callers must quote paths with spaces themselves, and scratch must not contain any.
  const int raw = std::system((command + " >" + out + " 2>" + err + " </dev/null").c_str());
  CommandResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = fileContents(out);
  r.err = fileContents(err);
  // Both files go before the caller looks at the folder, so it holds no leftovers of this helper.
  fs::remove(out);
  fs::remove(err);
  return r;
}

// The encoded header as a string, so that it can be compared with fileContents directly. The
// number counts the header record too: 1 is a log without lines, and two lines make 3.
std::string encodeLineFileHeaderText(int last) {
  const Bytes b = encodeLineFileHeader(static_cast<std::int16_t>(last));
  return std::string(b.begin(), b.end());
}

const std::string kLogPrinter = std::string(QX_BUILD_DIR) + "/qxjorvo-sysop-log";
const std::string kNewMarket = std::string(QX_BUILD_DIR) + "/qxjorvo-new-market";
// Each name here must match its copy in the source's data folder after the new-market command and
// must be found under share/qxjorvo after an install.
const char* const kGameFiles[] = {"QXOPEN", "QXOPENG", "QXCLOSE", "QXCLOSEG", "QXHELP.doc"};

TEST(SysopLogPrinter, PrintsEveryLineAsTextWithoutChangingTheFile) {
  MarketFixture market;
  // The third line holds an escape byte, which must print as a question mark so that it cannot
  // clear the reader's screen. In the fourth, the CP437 bytes 0x94 and 0x9B must come out as UTF-8
  // ö and ¢, and 0x7F as a question mark.
  market.logLines = {std::string(60, '*'), "12-21 at 22:15 - Quarn Street Jorvo Initialized!",
                     "12-22 at 09:05 - EVIL \x1b[2JMAN (2) Logged on", "12-22 at 09:06 - J\x94RG \x9b\x7f (3) Logged on"};
  market.write();
  const std::string before = fileContents(kSysopLogFileName);
  const CommandResult r = run(kLogPrinter + " " + market.folder.path, market.folder.path);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, std::string(60, '*') + "\n12-21 at 22:15 - Quarn Street Jorvo Initialized!\n" +
                       "12-22 at 09:05 - EVIL ?[2JMAN (2) Logged on\n" +
                       "12-22 at 09:06 - J\xc3\xb6RG \xc2\xa2? (3) Logged on\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(fileContents(kSysopLogFileName), before);
  // With no folder named, the current one.
  EXPECT_EQ(run(kLogPrinter, market.folder.path).out, r.out);
}

// The order inside the recipe protects the log: flock holds the lock over both steps, and
// QXSMSG.dat is opened for writing only after && has seen the printer succeed. If printing fails,
// the old log is still whole.
TEST(SysopLogPrinter, TheGuidesRecipeKeepsTheLogAsTextAndStartsItEmpty) {
  MarketFixture market;
  market.logLines = {std::string(60, '*'), "12-21 at 22:15 - Quarn Street Jorvo Initialized!"};
  market.write();
  // The guide's command, with the printer from the build folder.
  const std::string recipe = "cd " + market.folder.path + " && flock QXMARKET.lck sh -c '" + kLogPrinter +
                             " >>sysop-log.txt && { printf \"\\001\\000\"; printf \"%70s\" \"\"; } >QXSMSG.dat'";
  const CommandResult r = run(recipe, market.folder.path);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(fileContents(market.folder.path + "/sysop-log.txt"),
            std::string(60, '*') + "\n12-21 at 22:15 - Quarn Street Jorvo Initialized!\n");
  // The recipe writes the bytes 1 and 0 and then 70 spaces, 72 bytes in all, and these must equal
  // the program's own header for an empty log.
  EXPECT_EQ(fileContents(kSysopLogFileName), encodeLineFileHeaderText(1));
  const CommandResult empty = run(kLogPrinter, market.folder.path);
  EXPECT_EQ(empty.status, 0) << empty.err;
  EXPECT_EQ(empty.out, "");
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
  // Record 1 is the header. It now claims 40 while the file holds 3 records, the header and two
  // lines, so the printer must show both lines and still exit with 1.
  writeRecordBytes(log, 1, encodeLineFileHeader(40));
  closeRecordFile(log);
  r = run(kLogPrinter + " " + market.folder.path, market.folder.path);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "first\nsecond\n");  // what is there is still shown
  EXPECT_NE(r.err.find("counts 40 lines but holds 3"), std::string::npos) << r.err;
}

TEST(NewMarketCommand, CopiesTheGameFilesAndKeepsWhatIsThere) {
  ScratchFolder scratch{"newmarket"};
  // The folder does not exist yet and has a space in its name, so the command has to create it and
  // handle the space throughout.
  const std::string folder = scratch.path + "/market one";
  CommandResult r = run(kNewMarket + " '" + folder + "'", scratch.path);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* f : kGameFiles) {
    EXPECT_EQ(fileContents(folder + "/" + f), fileContents(std::string(QX_SOURCE_DIR) + "/data/" + f)) << f;
  }
  // The source may or may not have a QXSETUP.ini, so the test asks for the same answer on both
  // sides rather than for the file.
  EXPECT_EQ(fs::exists(folder + "/QXSETUP.ini"), fs::exists(std::string(QX_SOURCE_DIR) + "/data/QXSETUP.ini"));
  // The editor the door's E command starts from the market folder, linked in.
  EXPECT_EQ(fs::read_symlink(folder + "/QXREPORT"), fs::path(QX_BUILD_DIR) / "QXREPORT");

  // The sysop's own company list, under any letter case, and screens stay.
  const std::string own = scratch.path + "/own";
  // The second run meets a folder that already holds two of the sysop's own files, one of them in
  // lower case.
  fs::create_directory(own);
  { std::ofstream(own + "/qxsetup.ini") << "\"AAA Alpha\",10\n"; }
  { std::ofstream(own + "/QXOPENG") << "my screen\r\n"; }
  r = run(kNewMarket + " " + own, scratch.path);
  EXPECT_EQ(r.status, 0) << r.err;
  // The line end in the search text matters: without it, a line about QXOPENG would also satisfy
  // the search for QXOPEN.
  EXPECT_NE(r.out.find("copied  " + own + "/QXOPEN\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("kept    " + own + "/QXOPENG\n"), std::string::npos) << r.out;
  EXPECT_EQ(fileContents(own + "/QXOPENG"), "my screen\r\n");
  EXPECT_EQ(fileContents(own + "/qxsetup.ini"), "\"AAA Alpha\",10\n");
  // On a case-sensitive file system a copy under the upper-case name would sit beside the sysop's
  // list, so its absence has to be checked separately.
  EXPECT_FALSE(fs::exists(own + "/QXSETUP.ini"));
}

// One market file, here in lower case, is enough for a refusal, and it must come before anything
// is copied, which the missing QXOPEN shows. Status 1 means refused; leaving out the folder gives
// 2.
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
    // Programs are looked for only if this build made them, so a partial build can still pass.
    if (fs::exists(std::string(QX_BUILD_DIR) + "/" + program)) {
      EXPECT_TRUE(fs::exists(prefix.path + "/bin/" + program)) << program;
    }
  }
  EXPECT_TRUE(fs::exists(prefix.path + "/bin/qxjorvo-sysop-log"));
  for (const char* f : kGameFiles) EXPECT_TRUE(fs::exists(prefix.path + "/share/qxjorvo/" + f)) << f;
  EXPECT_TRUE(fs::exists(prefix.path + "/share/doc/qxjorvo/sysop-guide.md"));
  EXPECT_TRUE(fs::exists(prefix.path + "/share/doc/qxjorvo/examples/qxmaint.timer"));
  // The examples name the programs where this prefix put them.
  const std::string examples = prefix.path + "/share/doc/qxjorvo/examples/";
  EXPECT_NE(fileContents(examples + "crontab").find(" " + prefix.path + "/bin/QXMAINT >>QXMAINT.log"), std::string::npos);
  EXPECT_NE(fileContents(examples + "qxmaint.service").find("\nExecStart=" + prefix.path + "/bin/QXMAINT\n"),
            std::string::npos);
  EXPECT_NE(fileContents(examples + "qxjorvo-door.sh").find("exec " + prefix.path + "/bin/QXJORVO "), std::string::npos);
  for (const char* example : {"crontab", "qxmaint.service", "qxjorvo-door.sh"}) {
    // The prefix is a scratch folder, so /usr/local in an example would be a path that did not
    // follow it, and @QX_ a placeholder that was never filled in.
    EXPECT_EQ(fileContents(examples + example).find("/usr/local"), std::string::npos) << example;
    EXPECT_EQ(fileContents(examples + example).find("@QX_"), std::string::npos) << example;
  }
  EXPECT_TRUE((fs::status(examples + "qxjorvo-door.sh").permissions() & fs::perms::owner_exec) != fs::perms::none);
  // The check needs systemd on the machine and QXMAINT in the prefix, because verify also
  // complains when the program named by ExecStart is missing.
  if (fs::exists("/usr/bin/systemd-analyze") && fs::exists(prefix.path + "/bin/QXMAINT")) {
    const CommandResult verified = run("systemd-analyze verify " + examples + "qxmaint.service " + examples +
                                           "qxmaint.timer",
                                       prefix.path);
    EXPECT_EQ(verified.status, 0) << verified.err;
  }

  // The installed command finds the installed game files wherever the prefix is.
  const std::string folder = prefix.path + "/market";
  // env -u drops any QXJORVO_DATA_DIR set by the surrounding build or shell, which could otherwise
  // lead the command to other game files and hide a failure to find the installed ones.
  const CommandResult made = run("env -u QXJORVO_DATA_DIR " + prefix.path + "/bin/qxjorvo-new-market " + folder,
                                 prefix.path);
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(fileContents(folder + "/QXHELP.doc"), fileContents(std::string(QX_SOURCE_DIR) + "/data/QXHELP.doc"));
  // read_symlink compares the stored target without following it, so this holds even when QXREPORT
  // was not built.
  EXPECT_EQ(fs::read_symlink(folder + "/QXREPORT"), fs::path(prefix.path) / "bin/QXREPORT");
  // Made with the mode the guide asks for: closed to others, files taking the folder's group.
  struct stat st{};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  // The mask 07777 drops the file type but keeps the set-group-ID bit, the leading 2 in 02770,
  // which a mask of 0777 would lose.
  EXPECT_EQ(st.st_mode & 07777, 02770u);
}

TEST(TestCommand, NamesTheClangRuntimePackageOfTheInstalledClang) {
  // A clang and an apt-cache of our own on the PATH stand in for the system's.
  ScratchFolder bin{"clangrt"};
  // The stream is a temporary that closes at the end of its statement, so the script is complete
  // before it is run. A new file has no execute permission, hence the second step. Calling this
  // again with the same name replaces the script.
  auto script = [&](const std::string& name, const std::string& body) {
    std::ofstream(bin.path + "/" + name) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(bin.path + "/" + name, fs::perms::owner_all);
  };
  const std::string helper = std::string(QX_SOURCE_DIR) + "/scripts/clang-runtime-package";
  // The scratch folder comes first on the PATH, so its clang and apt-cache win, while the shell's
  // ordinary tools are still found behind it.
  const std::string withPath = "PATH=" + bin.path + ":/usr/bin:/bin " + helper;
  struct Case { std::string version; std::string known; std::string expected; };
  const Case cases[] = {
      {"Debian clang version 16.0.6 (15~deb12u1)", "libclang-rt-16-dev", "libclang-rt-16-dev\n"},
      {"Debian clang version 19.1.7 (3)", "libclang-rt-19-dev", "libclang-rt-19-dev\n"},
      {"Debian clang version 11.0.1-2", "", ""},  // the runtimes come with clang itself there
  };
  for (const Case& c : cases) {
    script("clang", "echo '" + c.version + "'; echo 'Target: x86_64-pc-linux-gnu'");
    // This apt-cache succeeds only for show with the one known package. For version 16.0.6 that is
    // libclang-rt-16-dev; with an empty name no real package is known, and the helper must print
    // nothing yet still exit with 0.
    script("apt-cache", "[ \"$1\" = show ] && [ \"$2\" = '" + c.known + "' ]");
    const CommandResult r = run(withPath, bin.path);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.expected) << c.version;
  }
  // With its clang gone and the PATH cut down to the scratch folder, the helper cannot find a
  // system clang either, which is why /bin/sh is named in full. apt-cache now agrees to
  // everything, so the empty output can only come from the missing clang.
  fs::remove(bin.path + "/clang");
  script("apt-cache", "exit 0");
  EXPECT_EQ(run("PATH=" + bin.path + " /bin/sh " + helper, bin.path).out, "");  // no clang installed
  // The build script must not name the package for one fixed clang version.
  EXPECT_EQ(fileContents(std::string(QX_SOURCE_DIR) + "/scripts/build-and-test").find("libclang-rt-14"),
            std::string::npos);
}

}  // namespace sysop_tools_test
