// QXSETUP losing its power at any moment, or killed at each step of its
// switch to the new market: the next program to open the market finds the
// whole old market or the whole new one, byte for byte, with the old one kept
// in its backup folder, and never a damaged or foreign marker acted on. The
// states are built from the file calls of one recorded run of setup.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "market/file_io.h"
#include "market/market.h"
#include "market/market_journal.h"
#include "market/market_switch.h"
#include "tests/game/door_call.h"
#include "tests/support/market_builder.h"
#include "tests/support/market_snapshot.h"
#include "tests/support/power_cut.h"
#include "tests/support/pty_harness.h"
#include "tests/support/scratch_dir.h"

namespace setup_switch_test {

namespace fs = std::filesystem;

using Env = std::vector<std::pair<std::string, std::string>>;
const char* const kBackup = "QXBACKUP-20260314-100000";

std::vector<std::string> dataFileNames() { return {std::begin(kDataFileNames), std::end(kDataFileNames)}; }

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Every file in the folder the switch may touch, by name: data, temporary and marker files.
std::map<std::string, std::string> switchFiles(const std::string& folder) {
  std::map<std::string, std::string> all;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.ends_with(".dat") || name.ends_with(".qxnew") || name.ends_with(".mrk")) {
      all[name] = fileContents(e.path().string());
    }
  }
  return all;
}

bool anyLeftOver(const std::string& folder) {
  for (const auto& [name, bytes] : switchFiles(folder)) {
    if (!name.ends_with(".dat")) return true;
  }
  return false;
}

struct SetupSwitch : ::testing::Test {
  ScratchFolder folder{"setupswitch"};
  CurrentDirectoryGuard here{folder.path};
  std::vector<std::string> old;

  void SetUp() override {
    MarketDescription d;
    d.companies = {builtCompany("ABC", "Alpha Bits", 20.0f)};
    d.traders = {builtTrader("Alice Able"), builtTrader("Bob Baker")};
    buildMarket(folder.path, d);
    std::ofstream(folder.path + "/QXSETUP.ini") << "\"NEW New Company\",12\r\n\"OLD Old Company\",30\r\n";
    old = dataFileContents(folder.path);
  }

  PtyRun program(const char* name, Env env = {}) {
    PtyRunOptions o;
    o.program = builtProgram(name);
    o.workDir = folder.path;
    o.fakeTime = "2026-03-14 10:00:00";
    o.env = std::move(env);
    o.unsetEnv = {"QXSETUP_DEFAULT_PASSWORD"};
    return startPtyRun(o);
  }

  ScratchFolder logs{"setupswitch-log"};
  std::string logPath() const { return logs.path + "/calls"; }
  Env recorded() const { return {{"QX_TEST_FILE_CALL_LOG", logPath()}}; }

  // One whole setup over the old market, its file calls recorded.
  FileCallLog recordedSetup() {
    PtyRun r = program("QXSETUP-recorded", recorded());
    EXPECT_TRUE(waitForConsole(r, "]?")) << consoleOutput(r);
    typeOnConsole(r, "y");
    EXPECT_TRUE(waitForConsole(r, "password"));
    typeOnConsole(r, "\r");
    EXPECT_EQ(waitForExit(r), 0) << consoleOutput(r);
    return readFileCallLog(logPath());
  }

  // The number of calls after which step k of the switch is done: 1 the new
  // files written and synced; 2 the marker in place; 3 ... 9 each file
  // renamed; 10 the marker removed.
  static std::size_t callsThroughStep(const FileCallLog& log, int step) {
    std::size_t k = 0;
    const auto isMarkerRename = [](const FileCall& c) {
      return c.kind == FileCallKind::rename && c.path2 == kSwitchMarkerFileName;
    };
    while (k < log.size() && !isMarkerRename(log[k])) ++k;
    if (step == 1) {
      // Before the marker's own temporary file is made.
      while (k > 0 && !(log[k].kind == FileCallKind::open && log[k].path.starts_with(kSwitchMarkerFileName))) --k;
      return k;
    }
    int done = 2;
    for (++k; k < log.size() && done < step; ++k) {
      if (log[k].kind == FileCallKind::rename || log[k].kind == FileCallKind::unlink) ++done;
    }
    return k;
  }

  // The folder as setup killed right after step `step` leaves it.
  void setupKilledAtStep(int step) {
    const FolderImage start = readFolderImage(folder.path);
    const FileCallLog log = recordedSetup();
    writeFolderImage(folder.path, imageAfterCalls(log, start, callsThroughStep(log, step)));
  }

  // Past the marker the new market is each file's temporary copy, or the file itself once renamed.
  std::vector<std::string> newMarketLeft() const {
    std::vector<std::string> files;
    for (const std::string& name : dataFileNames()) {
      const std::string temporary = folder.path + "/" + name + ".qxnew";
      files.push_back(fs::exists(temporary) ? fileContents(temporary) : fileContents(folder.path + "/" + name));
    }
    return files;
  }

  // Maintenance opening the market, stopped by a full disk at its first write: the market as it opened.
  std::string openedByMaintenance() {
    PtyRun r = program("QXMAINT-recorded", {{"QX_TEST_FAIL_WRITE", "1"}});
    waitForExit(r);
    return consoleOutput(r);
  }
};

TEST_F(SetupSwitch, APowerCutAtAnyMomentLeavesTheWholeOldMarketOrTheWholeNewOneWithTheOldKept) {
  const FolderImage start = readFolderImage(folder.path);
  const FileCallLog log = recordedSetup();
  const std::vector<std::string> fresh = dataFileContents(folder.path);
  const PowerCuts cuts = powerCuts(log, start);
  EXPECT_EQ(cuts.quiescent.size(), 2u);
  const std::vector<std::string> bad = badPowerCutStates(cuts, [&](const std::string& at, const std::vector<std::string>& opened) {
    if (opened != fresh) return std::string();
    return dataFileContents(at + "/" + kBackup) == old ? std::string() : std::string("the new market without the old one kept");
  });
  EXPECT_TRUE(bad.empty()) << bad.size() << " bad states, the first: " << (bad.empty() ? "" : bad.front());
}

TEST_F(SetupSwitch, KilledAtAnyStepTheNextProgramFindsTheWholeOldMarketOrTheWholeNewOne) {
  // 1: the new files written and synced; 2: the marker in place; 3 ... 9: each file renamed; 10: the marker gone.
  for (int step = 1; step <= 10; ++step) {
    SCOPED_TRACE(step);
    SetUp();
    fs::remove_all(folder.path + "/" + kBackup);
    setupKilledAtStep(step);
    const bool committed = step >= 2;
    EXPECT_EQ(fs::exists(folder.path + "/QXSWITCH.mrk"), committed && step < 10);
    const std::vector<std::string> expected = committed ? newMarketLeft() : old;
    if (committed) {
      EXPECT_NE(expected[0], old[0]);
      EXPECT_EQ(expected[1].size(), 2u * 48u);  // no traders in the new market
    }
    const std::string said = openedByMaintenance();
    EXPECT_EQ(said.find(kSwitchFinishedText) != std::string::npos, committed && step < 10) << said;
    EXPECT_EQ(dataFileContents(folder.path), expected);
    EXPECT_EQ(dataFileContents(folder.path + "/" + kBackup), old);
    EXPECT_FALSE(anyLeftOver(folder.path));
  }
}

TEST_F(SetupSwitch, AFinishingProgramKilledInTurnLeavesTheSwitchForTheNextOne) {
  setupKilledAtStep(4);
  const std::vector<std::string> expected = newMarketLeft();
  // Maintenance finishing the switch, killed after three more of its renames.
  const FolderImage start = readFolderImage(folder.path);
  PtyRun finishing = program("QXMAINT-recorded", recorded());
  waitForExit(finishing);
  const FileCallLog log = readFileCallLog(logPath());
  std::size_t calls = 0;
  for (int renames = 0; calls < log.size() && renames < 3; ++calls) renames += log[calls].kind == FileCallKind::rename ? 1 : 0;
  writeFolderImage(folder.path, imageAfterCalls(log, start, calls));
  EXPECT_TRUE(fs::exists(folder.path + "/QXSWITCH.mrk"));
  EXPECT_NE(openedByMaintenance().find(kSwitchFinishedText), std::string::npos);
  EXPECT_EQ(dataFileContents(folder.path), expected);
  EXPECT_FALSE(anyLeftOver(folder.path));
}

TEST_F(SetupSwitch, TheDoorFinishesTheSwitchBeforeItReadsAndTellsTheConsoleAndTheSysopLog) {
  setupKilledAtStep(6);
  const std::vector<std::string> expected = newMarketLeft();
  Caller caller;
  caller.fakeTime = "2026-03-14 10:05:00";
  PtyRun run = startCall(caller);
  ASSERT_TRUE(answer(run, "] To Continue...", ""));
  ASSERT_TRUE(waitForConsole(run, kSwitchFinishedText)) << consoleOutput(run);
  ASSERT_TRUE(waitForLine(run, "Searching Stock Exchange Records")) << lineOutput(run);
  hangUpLine(run);
  waitForExit(run);
  EXPECT_EQ(lineOutput(run).find(kSwitchFinishedText), std::string::npos);  // the sysop's, not the caller's
  EXPECT_NE(fileContents(folder.path + "/QXSMSG.dat").find(kSwitchFinishedText), std::string::npos);
  EXPECT_EQ(fileContents(folder.path + "/QXSTOCKS.dat"), expected[0]);
  EXPECT_FALSE(anyLeftOver(folder.path));
}

TEST_F(SetupSwitch, TheEditorFinishesTheSwitchAndSaysSoOnItsConsole) {
  setupKilledAtStep(3);
  const std::vector<std::string> expected = newMarketLeft();
  PtyRun run = program("QXREPORT");
  ASSERT_TRUE(waitForConsoleInOrder(run, kSwitchFinishedText, "Enter the editor password")) << consoleOutput(run);
  EXPECT_EQ(dataFileContents(folder.path), expected);
  EXPECT_FALSE(anyLeftOver(folder.path));
  // Told once: a command, which reads the market again, does not tell it again.
  typeOnConsole(run, "HOLDFAST\r");
  ASSERT_TRUE(waitForConsoleInOrder(run, "Editor Command", "]? ")) << consoleOutput(run);
  typeOnConsole(run, "m;s\r");
  ASSERT_TRUE(waitForConsoleInOrder(run, "Sysop log", "Market Command")) << consoleOutput(run);
  EXPECT_EQ(occurrences(consoleOutput(run), kSwitchFinishedText), 1) << consoleOutput(run);
  stopPtyRun(run);
}

TEST_F(SetupSwitch, SetupItselfFinishesAnEarlierSwitchBeforeItCountsAndKeepsTheMarket) {
  setupKilledAtStep(5);
  const std::vector<std::string> earlier = newMarketLeft();
  fs::rename(folder.path + "/" + kBackup, folder.path + "/first-backup");
  PtyRun r = program("QXSETUP");
  ASSERT_TRUE(waitForConsole(r, "]?")) << consoleOutput(r);
  EXPECT_NE(consoleOutput(r).find(std::string(kSwitchFinishedText) + "\r\n"), std::string::npos) << consoleOutput(r);
  EXPECT_NE(consoleOutput(r).find("a market with 0 traders"), std::string::npos) << consoleOutput(r);
  typeOnConsole(r, "n");
  EXPECT_EQ(waitForExit(r), 0);
  EXPECT_EQ(dataFileContents(folder.path), earlier);
  EXPECT_FALSE(anyLeftOver(folder.path));
}

TEST_F(SetupSwitch, SetupRollsBackTheOldMarketsJournalSoItsBackupIsWholeAndTheNewMarketNeverGetsIt) {
  // Record 3 of the stock file half changed by a killed call, its old bytes in the journal.
  const std::string stocks = folder.path + "/QXSTOCKS.dat";
  JournalFile j{"QXSTOCKS.dat", kStockRecordLength, old[0].size(), {}};
  j.records.push_back({3, Bytes(old[0].begin() + 2 * kStockRecordLength, old[0].begin() + 3 * kStockRecordLength)});
  writeJournal(imagesOf({j}), folder.path);
  std::string changed = old[0];
  changed[2 * kStockRecordLength] = 'Z';
  writeBytes(stocks, changed);
  PtyRun r = program("QXSETUP");
  ASSERT_TRUE(waitForConsole(r, "]?")) << consoleOutput(r);
  EXPECT_NE(consoleOutput(r).find("Unfinished change rolled back from QXMARKET.jnl\r\n"), std::string::npos);
  typeOnConsole(r, "y");
  ASSERT_TRUE(waitForConsole(r, "password"));
  typeOnConsole(r, "\r");
  ASSERT_EQ(waitForExit(r), 0) << consoleOutput(r);
  EXPECT_FALSE(journalExists(folder.path));
  EXPECT_EQ(dataFileContents(folder.path + "/" + kBackup), old);
  EXPECT_EQ(fileContents(stocks).substr(3 * kStockRecordLength, 15), "OLD Old Company");
}

// A marker beside new temporary files, as a setup killed at its commit point leaves them.
struct MarkedFolder : SetupSwitch {
  void SetUp() override {
    SetupSwitch::SetUp();
    for (const std::string& name : dataFileNames()) writeBytes(folder.path + "/" + name + ".qxnew", "new " + name);
  }
  std::string marker() const { return folder.path + "/QXSWITCH.mrk"; }
};

TEST_F(MarkedFolder, MarkersEncodedAndCheckedWhole) {
  std::vector<std::string> names = dataFileNames();
  names[0] = "qxstocks.DAT";  // as the folder names it
  const Bytes good = encodeSwitchMarker(names);
  EXPECT_EQ(text(good).substr(0, 8), "QXSWITCH");
  EXPECT_EQ(text(good).substr(8, 4), std::string("\x01\0\0\0", 4));  // version
  EXPECT_EQ(good.size(), 20u + 1u + 7u + 78u);                        // header, count, lengths, names
  EXPECT_EQ(good[12], good.size() - 20u);                             // body length
  EXPECT_EQ(good[20], 7);
  EXPECT_EQ(text(good).substr(21, 13), "\x0cqxstocks.DAT");
  EXPECT_EQ(decodeSwitchMarker(good, "m"), names);
  auto with = [&](auto change) {
    Bytes b = good;
    change(b);
    return b;
  };
  auto named = [&](int k, const std::string& name) {
    std::vector<std::string> n = dataFileNames();
    n[static_cast<std::size_t>(k)] = name;
    return encodeSwitchMarker(n);
  };
  std::vector<std::string> six = dataFileNames();
  six.pop_back();
  const std::pair<Bytes, std::string> bad[] = {
      {with([](Bytes& b) { b.pop_back(); }), "the switch marker is damaged"},
      {with([](Bytes& b) { b[24] ^= 1; }), "the switch marker is damaged"},
      {with([](Bytes& b) { b[8] = 2; }), "the switch marker is damaged"},
      {Bytes(good.begin(), good.begin() + 5), "not a switch marker of this market"},
      {with([](Bytes& b) { b[0] = 'q'; }), "not a switch marker of this market"},
      {named(1, "../QXTRADER.dat"), "names ../QXTRADER.dat, not one of the market's data files"},
      {named(1, "QXMARKET.jnl"), "names QXMARKET.jnl, not one of the market's data files"},
      {named(6, "QXSTOCKS.dat"), "names QXSTOCKS.dat twice"},
      {encodeSwitchMarker(six), "names 6 data files, not 7"},
  };
  for (const auto& [bytes, why] : bad) {
    try {
      decodeSwitchMarker(bytes, "QXSWITCH.mrk");
      ADD_FAILURE() << why;
    } catch (const Failure& f) {
      EXPECT_EQ(f.kind, FailureKind::damaged);
      EXPECT_EQ(std::string(f.what()),
                "QXSWITCH.mrk: " + why + " - the switch to a new market was not finished and nothing was changed");
    }
  }
}

TEST_F(MarkedFolder, AMarkedSwitchIsFinishedOnceAndUnmarkedTemporaryFilesGo) {
  writeBytes(marker(), text(encodeSwitchMarker(dataFileNames())));
  EXPECT_TRUE(finishMarketSwitch(folder.path));
  for (const std::string& name : dataFileNames()) EXPECT_EQ(fileContents(folder.path + "/" + name), "new " + name);
  EXPECT_FALSE(anyLeftOver(folder.path));
  EXPECT_FALSE(finishMarketSwitch(folder.path));
  // Without a marker: a setup that never reached its commit point, the marker's own half-made one included.
  for (const std::string& name : {std::string("QXNEWS.dat.qxnew"), std::string("qxtrader.dat.QXNEW"),
                                  std::string("QXSWITCH.mrk.qxnew")}) {
    writeBytes(folder.path + "/" + name, "cut short");
  }
  writeBytes(folder.path + "/QXRPT.qxnew", "a bulletin being written");
  const auto before = dataFileContents(folder.path);
  EXPECT_FALSE(finishMarketSwitch(folder.path));
  EXPECT_EQ(dataFileContents(folder.path), before);
  EXPECT_EQ(switchFiles(folder.path).size(), 8u);  // the seven data files and the bulletin
  EXPECT_TRUE(fs::exists(folder.path + "/QXRPT.qxnew"));  // not a data file's
}

TEST_F(MarkedFolder, ADamagedOrForeignMarkerStopsEveryProgramAndChangesNothing) {
  Bytes cut = encodeSwitchMarker(dataFileNames());
  cut.resize(cut.size() - 3);
  writeBytes(marker(), text(cut));
  const auto before = switchFiles(folder.path);
  const std::string fault = "QXSWITCH.mrk: the switch marker is damaged - the switch to a new market was not finished";

  PtyRun maint = program("QXMAINT");
  EXPECT_EQ(waitForExit(maint), 1);
  EXPECT_NE(consoleOutput(maint).find("QXMAINT stopped: " + fault), std::string::npos) << consoleOutput(maint);
  EXPECT_EQ(switchFiles(folder.path), before);

  PtyRun setup = program("QXSETUP");
  EXPECT_EQ(waitForExit(setup), 1);
  EXPECT_NE(consoleOutput(setup).find("Setup failed: " + fault), std::string::npos) << consoleOutput(setup);
  EXPECT_EQ(consoleOutput(setup).find("]?"), std::string::npos);
  EXPECT_EQ(switchFiles(folder.path), before);

  // A link in the marker's place is never followed.
  fs::remove(marker());
  const std::string elsewhere = folder.path + "/elsewhere";
  writeBytes(elsewhere, text(encodeSwitchMarker(dataFileNames())));
  fs::create_symlink(elsewhere, marker());
  Caller caller;
  PtyRun door = startCall(caller);
  ASSERT_TRUE(answer(door, "] To Continue...", ""));
  ASSERT_TRUE(waitForLine(door, "Returning to Test Board")) << lineOutput(door);
  EXPECT_NE(lineOutput(door).find("The stock market files on this board are damaged: QXSWITCH.mrk: not a switch "
                                  "marker of this market"),
            std::string::npos)
      << lineOutput(door);
  waitForExit(door);
  EXPECT_TRUE(fs::is_symlink(marker()));
  fs::remove(marker());
  auto unmarked = before;
  unmarked.erase("QXSWITCH.mrk");
  EXPECT_EQ(switchFiles(folder.path), unmarked);
}

}  // namespace setup_switch_test
