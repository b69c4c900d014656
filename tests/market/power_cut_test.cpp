// Power cuts in one process: a transaction's file calls recorded and every
// state a cut could leave opened again; the journal a cut leaves before its
// first sync; a full disk at each write of a commit.

#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "market/broker_messages.h"
#include "market/market_journal.h"
#include "market/market_transaction.h"
#include "tests/support/file_call_log.h"
#include "tests/support/market_builder.h"
#include "tests/support/market_snapshot.h"
#include "tests/support/power_cut.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/small_market.h"

namespace power_cut_test {

struct PowerCut : ::testing::Test {
  ScratchFolder folder{"powercut"};
  CurrentDirectoryGuard here{folder.path};

  void SetUp() override { buildSmallMarket(folder.path); }
  std::vector<std::string> files() const { return dataFileContents(folder.path); }
};

// ALICE sells her holding.
void sellSome(Market& m) {
  SharePosition p = readPosition(m, 2);
  p.shares = 0;
  p.trader = 0;
  writePosition(m, 2, p);
  TraderRecord t = readTrader(m, 2);
  t.cash += 1746;
  writeTrader(m, 2, t);
}

std::string firstOf(const std::vector<std::string>& bad) {
  return std::to_string(bad.size()) + " bad states, the first: " + (bad.empty() ? "" : bad.front());
}

TEST_F(PowerCut, TransactionsCutAtAnyMomentOpenAsTheMarketBeforeOrAfterEach) {
  const FolderImage start = readFolderImage(folder.path);
  FileCallLog log;
  startRecordingFileCalls(log);
  Market m = openMarket();
  // The first makes the journal; the second finds it at rest; the refused one writes nothing.
  changeMarket(m, tradeAndTell);
  changeMarket(m, sellSome);
  EXPECT_EQ(changeMarketUnlessRefused(m, [](Market& inside) {
              writeTrader(inside, 2, TraderRecord{});
              return std::string("refused");
            }),
            "refused");
  stopRecordingFileCalls();
  const PowerCuts cuts = powerCuts(log, start);
  EXPECT_EQ(cuts.quiescent.size(), 3u);
  EXPECT_GE(cuts.states.size(), 40u);
  const std::vector<std::string> bad = badPowerCutStates(cuts);
  EXPECT_TRUE(bad.empty()) << firstOf(bad);
}

TEST_F(PowerCut, ACommitSyncsTheJournalTwiceEachChangedFileOnceAndNoFolder) {
  FileCallLog log;
  Market m = openMarket();
  changeMarket(m, sellSome);  // the journal made once, its folder synced then
  startRecordingFileCalls(log);
  changeMarket(m, sellSome);
  stopRecordingFileCalls();
  int syncs = 0, folderSyncs = 0;
  for (const FileCall& c : log) {
    syncs += c.kind == FileCallKind::sync ? 1 : 0;
    folderSyncs += c.kind == FileCallKind::syncFolder ? 1 : 0;
  }
  // Body and seal, the trader and the owner files, the journal put to rest.
  EXPECT_EQ(syncs, 5);
  EXPECT_EQ(folderSyncs, 0);
}

TEST_F(PowerCut, TheJournalKeepsItsLengthSoADoorsCommitOnlyWritesOverIt) {
  Market m = openMarket();
  changeMarket(m, sellSome);  // the journal made, and filled out to one block
  EXPECT_EQ(std::filesystem::file_size(kMarketJournalFileName), 4096u);
  FileCallLog log;
  startRecordingFileCalls(log);
  changeMarket(m, tradeAndTell);
  stopRecordingFileCalls();
  std::set<int> journalFds;
  for (const FileCall& c : log) {
    if (c.kind == FileCallKind::open && c.path == kMarketJournalFileName) journalFds.insert(c.fd);
    if (!journalFds.count(c.fd)) continue;
    EXPECT_NE(c.kind, FileCallKind::truncate);
    if (c.kind == FileCallKind::write) {
      EXPECT_LE(c.offset + static_cast<std::int64_t>(c.bytes.size()), 4096);
    }
  }
  EXPECT_FALSE(journalFds.empty());
  EXPECT_EQ(std::filesystem::file_size(kMarketJournalFileName), 4096u);

  // A journal longer than 64 KiB (a maintenance run's) is cut back to that at rest.
  JournalFile big{kTradersFileName, kTraderRecordLength, std::filesystem::file_size(kTradersFileName), {}};
  for (int k = 0; k < 1500; ++k) big.records.push_back({2, Bytes(kTraderRecordLength, 'x')});
  writeJournal(imagesOf({big}));
  EXPECT_GT(std::filesystem::file_size(kMarketJournalFileName), 65536u);
  putJournalToRest();
  EXPECT_EQ(std::filesystem::file_size(kMarketJournalFileName), 65536u);
  EXPECT_FALSE(journalExists());
}

TEST_F(PowerCut, AJournalCutOffBeforeItsSealIsPutToRestAndADamagedSealedOneIsRefused) {
  const auto before = files();
  const Bytes sealed = encodeJournal(imagesOf({{kTradersFileName, kTraderRecordLength, std::filesystem::file_size(kTradersFileName),
                                                {{3, Bytes(kTraderRecordLength, 'x')}}}}));
  Bytes firstSectorZeros = sealed;
  std::fill(firstSectorZeros.begin(), firstSectorZeros.begin() + std::min<std::size_t>(512, sealed.size()), 0);
  Bytes unsealed = sealed;
  std::fill(unsealed.begin() + 12, unsealed.begin() + 20, 0);
  const Bytes headerOnly(sealed.begin(), sealed.begin() + 11);
  struct Case {
    const char* what;
    Bytes journal;
    bool rolledBack;
  };
  const Case cases[] = {
      {"its body's first sector zeros", firstSectorZeros, false},
      {"its seal not yet written", unsealed, true},
      {"cut off inside its header", headerOnly, true},
      {"empty", Bytes{}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFileBytes(kMarketJournalFileName, c.journal);
    EXPECT_EQ(openMarket().rolledBack, c.rolledBack);
    EXPECT_FALSE(journalExists());
    EXPECT_TRUE(files() == before);
  }
  Bytes damaged = sealed;
  damaged[30] ^= 1;
  writeFileBytes(kMarketJournalFileName, damaged);
  EXPECT_THROW(openMarket(), Failure);
  EXPECT_TRUE(journalExists());
}

TEST_F(PowerCut, AJournalFollowedByAnOlderOnesBytesRollsBack) {
  const auto before = files();
  Bytes journal;
  {
    Market m = openMarket();
    journal = encodeJournal(imagesOf({{kTradersFileName, kTraderRecordLength, std::filesystem::file_size(kTradersFileName),
                                       {{3, *readRecordBytes(m.traderFile, 3)}}}}));
    TraderRecord t = readTrader(m, 3);
    t.cash = 1;
    writeTrader(m, 3, t);
  }
  journal.insert(journal.end(), 300, 0x5a);
  writeFileBytes(kMarketJournalFileName, journal);
  EXPECT_TRUE(openMarket().rolledBack);
  EXPECT_TRUE(files() == before);
  EXPECT_FALSE(journalExists());
}

TEST_F(PowerCut, AFullDiskAtAnyWriteOfACommitPutsTheOldBytesBack) {
  const auto before = files();
  Market m = openMarket();
  // The journal's body and seal, then the data writes of five files, then the journal's rest.
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE(k);
    FileCallLog log;
    startRecordingFileCalls(log, k);
    try {
      changeMarket(m, tradeAndTell);
      ADD_FAILURE() << "no write failed";
    } catch (const Failure& f) {
      EXPECT_EQ(f.code, kFailDiskFull);
    }
    stopRecordingFileCalls();
    EXPECT_TRUE(files() == before);
    EXPECT_FALSE(journalExists());
    refreshMarket(m);
    EXPECT_EQ(ownerHighest(m), 2);
  }
}

}  // namespace power_cut_test
