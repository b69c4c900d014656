// QXSETUP over a folder that already holds a market: it says what it removes,
// keeps the old files, and on a failure leaves the old market whole.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "market/trader_layout.h"

#include "tests/support/market_builder.h"
#include "tests/support/market_snapshot.h"
#include "tests/support/pty_harness.h"
#include "tests/support/scratch_dir.h"

namespace setup_over_a_market_test {

namespace fs = std::filesystem;

const char* const kDataFiles[] = {"QXSTOCKS.dat", "QXTRADER.dat", "QXOWNERS.dat", "QXOPTION.dat",
                                  "QXSMSG.dat",   "QXPMSG.dat",   "QXNEWS.dat"};

// The folder's file names other than the data files, the list and the lock.
std::vector<std::string> strayFiles(const std::string& folder) {
  std::vector<std::string> stray;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.find(".qxnew") != std::string::npos) stray.push_back(name);
  }
  return stray;
}

struct OldMarket {
  ScratchFolder folder{"setupover"};
  explicit OldMarket() {
    MarketDescription d;
    d.companies = {builtCompany("ABC", "Alpha Bits", 20.0f)};
    d.traders = {builtTrader("Alice Able"), builtTrader("Bob Baker"), builtTrader("Carl Cole")};
    buildMarket(folder.path, d);
    std::ofstream(folder.path + "/QXSETUP.ini") << "\"NEW New Company\",12\r\n\"OLD Old Company\",30\r\n";
  }
  std::string path(const std::string& name) const { return folder.path + "/" + name; }
};

PtyRun startSetup(const std::string& folder, const std::string& prlimitFileSize = "") {
  PtyRunOptions o;
  if (prlimitFileSize.empty()) {
    o.program = builtProgram("QXSETUP");
    o.fakeTime = "2026-03-14 10:00:00";
  } else {
    // No faked clock under the limit: libfaketime's own files would meet it first.
    o.program = "/usr/bin/prlimit";
    o.args = {"--fsize=" + prlimitFileSize, builtProgram("QXSETUP")};
  }
  o.workDir = folder;
  o.unsetEnv = {"QXSETUP_DEFAULT_PASSWORD"};
  return startPtyRun(o);
}

void confirmAndTakeTheDefaultPassword(PtyRun& r) {
  ASSERT_TRUE(waitForConsole(r, "]?")) << consoleOutput(r);
  typeOnConsole(r, "y");
  ASSERT_TRUE(waitForConsole(r, "password"));
  typeOnConsole(r, "\r");
}

TEST(SetupOverAMarket, SaysHowManyTradersGoAndKeepsTheOldFilesInADatedFolder) {
  OldMarket m;
  const std::vector<std::string> before = dataFileContents(m.folder.path);
  PtyRun r = startSetup(m.folder.path);
  ASSERT_TRUE(waitForConsole(r, "]?"));
  EXPECT_NE(consoleOutput(r).find("This folder holds a market with 3 traders: setup removes it and them.\r\n"
                                  "Its data files are kept in QXBACKUP-20260314-100000/ before the new ones are "
                                  "written.\r\n"),
            std::string::npos)
      << consoleOutput(r);
  typeOnConsole(r, "y");
  ASSERT_TRUE(waitForConsole(r, "password"));
  typeOnConsole(r, "\r");
  ASSERT_EQ(waitForExit(r), 0) << consoleOutput(r);
  EXPECT_EQ(dataFileContents(m.path("QXBACKUP-20260314-100000")), before);
  EXPECT_NE(dataFileContents(m.folder.path), before);
  EXPECT_EQ(fileContents(m.path("QXSTOCKS.dat")).substr(3 * 320, 15), "OLD Old Company");
  EXPECT_EQ(fs::file_size(m.path("QXTRADER.dat")), 2u * 48u);  // no traders left
  EXPECT_TRUE(strayFiles(m.folder.path).empty());
}

TEST(SetupOverAMarket, CountsTheTradersInPlayFromTheTraderFileAlone) {
  struct Case {
    const char* what;
    std::vector<BuiltTrader> traders;
    std::int16_t highestRecord;      // written over the header's; 0: as built
    std::size_t keptBytes;           // the trader file cut to this; 0: whole
    const char* said;
  };
  const Case cases[] = {
      {"a free record between two traders", {builtTrader("Alice Able"), BuiltTrader{}, builtTrader("Carl Cole")}, 0,
       0, "a market with 2 traders"},
      // A count raised one ahead of its file by a program stopped between the two writes.
      {"a count past the end of the file", {builtTrader("Alice Able")}, 3, 0, "a market with 1 trader:"},
      {"a header alone", {}, 1, 48, "a market with 0 traders"},
      {"a trader file without its header", {builtTrader("Alice Able")}, 0, 47, "a market with 0 traders"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder{"setupcount"};
    MarketDescription d;
    d.traders = c.traders;
    buildMarket(folder.path, d);
    const std::string traders = folder.path + "/QXTRADER.dat";
    std::string bytes = fileContents(traders);
    if (c.highestRecord) {
      bytes[kTraderHeaderHighestOffset] = static_cast<char>(c.highestRecord & 0xff);
      bytes[kTraderHeaderHighestOffset + 1] = static_cast<char>(c.highestRecord >> 8);
    }
    if (c.keptBytes) bytes.resize(c.keptBytes);
    std::ofstream(traders, std::ios::binary | std::ios::trunc) << bytes;
    // Without the other files the traders are still counted.
    fs::remove(folder.path + "/QXSTOCKS.dat");
    PtyRun r = startSetup(folder.path);
    ASSERT_TRUE(waitForConsole(r, "]?")) << consoleOutput(r);
    EXPECT_NE(consoleOutput(r).find(std::string("This folder holds ") + c.said), std::string::npos) << consoleOutput(r);
    typeOnConsole(r, "n");
    EXPECT_EQ(waitForExit(r), 0);
  }
}

TEST(SetupOverAMarket, AFullDiskLeavesTheOldMarketWholeAndNoHalfWrittenFile) {
  // Before, QXSTOCKS.dat was cut to 0 bytes and the run ended with the old market gone.
  for (const char* limit : {"0", "3000"}) {
    OldMarket m;
    const std::vector<std::string> before = dataFileContents(m.folder.path);
    PtyRun r = startSetup(m.folder.path, limit);
    confirmAndTakeTheDefaultPassword(r);
    EXPECT_EQ(waitForExit(r), 1) << consoleOutput(r);
    EXPECT_NE(consoleOutput(r).find("Setup failed: "), std::string::npos) << consoleOutput(r);
    EXPECT_NE(consoleOutput(r).find("No data file was created or changed."), std::string::npos) << consoleOutput(r);
    EXPECT_EQ(dataFileContents(m.folder.path), before) << limit;
    EXPECT_TRUE(strayFiles(m.folder.path).empty()) << limit;
  }
  // In an empty folder, none are left.
  ScratchFolder empty{"setupempty"};
  std::ofstream(empty.path + "/QXSETUP.ini") << "\"NEW New Company\",12\r\n";
  PtyRun r = startSetup(empty.path, "3000");
  confirmAndTakeTheDefaultPassword(r);
  EXPECT_EQ(waitForExit(r), 1) << consoleOutput(r);
  for (const char* name : kDataFiles) EXPECT_FALSE(fs::exists(empty.path + "/" + name)) << name;
  EXPECT_TRUE(strayFiles(empty.path).empty());
}

TEST(SetupOverAMarket, ADataFileLinkedToAnOutsideFileIsReplacedNotWrittenThrough) {
  // Before, QXSTOCKS.dat linked to a file outside the market rewrote that file.
  OldMarket m;
  ScratchFolder outside{"outside"};
  const std::string victim = outside.path + "/precious";
  std::ofstream(victim) << "not a market file";
  for (const char* name : {"QXSTOCKS.dat", "QXNEWS.dat"}) {
    fs::remove(m.path(name));
    fs::create_symlink(victim, m.path(name));
  }
  // A stale temporary name linked outside is removed, never followed.
  fs::create_symlink(victim, m.path("QXTRADER.dat.qxnew"));
  PtyRun r = startSetup(m.folder.path);
  confirmAndTakeTheDefaultPassword(r);
  ASSERT_EQ(waitForExit(r), 0) << consoleOutput(r);
  EXPECT_EQ(fileContents(victim), "not a market file");
  for (const char* name : kDataFiles) EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(m.path(name)))) << name;
  EXPECT_EQ(fs::file_size(m.path("QXNEWS.dat")), 101u * 72u);
  EXPECT_TRUE(strayFiles(m.folder.path).empty());
}

}  // namespace setup_over_a_market_test
