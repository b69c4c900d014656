// Market transactions in one process: commit, rollback on a failure, the
// journal a stopped program leaves, and counts read fresh by every change.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "market/broker_messages.h"
#include "market/market_journal.h"
#include "market/market_transaction.h"
#include "market/sealed_envelope.h"
#include "tests/support/file_call_log.h"
#include "tests/support/market_builder.h"
#include "tests/support/market_snapshot.h"
#include "tests/support/power_cut.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/small_market.h"

namespace market_transaction_test {

struct Transactions : ::testing::Test {
  ScratchFolder folder{"transaction"};
  CurrentDirectoryGuard here{folder.path};

  void SetUp() override { buildSmallMarket(folder.path); }
  std::vector<std::string> files() const { return dataFileContents(folder.path); }
  // Which of the seven files differ, by their place in dataFileContents.
  std::string changedFiles(const std::vector<std::string>& before) const {
    const auto now = files();
    std::string which;
    for (std::size_t k = 0; k < now.size(); ++k) {
      if (now[k] != before[k]) which += std::to_string(k) + " ";
    }
    return which;
  }
};

TEST_F(Transactions, AChangeThatThrowsLeavesEveryFileAsItWas) {
  const auto before = files();
  Market m = openMarket();
  const std::pair<const char*, std::function<void()>> failures[] = {
      {"a thrown failure", [] { throwFailure(kFailIllegalFunctionCall, "stop"); }},
      {"header record 1", [&] { writeTrader(m, 1, TraderRecord{}); }},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.first);
    EXPECT_THROW(changeMarket(m, [&](Market& inside) {
                   tradeAndTell(inside);
                   failure.second();
                 }),
                 Failure);
    EXPECT_EQ(changedFiles(before), "");
    EXPECT_FALSE(journalExists());
    // The files reread: the failed change's count is gone.
    refreshMarket(m);
    EXPECT_EQ(ownerHighest(m), 2);
    EXPECT_FLOAT_EQ(readTrader(m, 3).cash, 7000);
  }
}

TEST_F(Transactions, AFailedOrRefusedChangeLeavesTheDecodedMarketAsTheFilesHoldIt) {
  Market m = openMarket();
  const std::vector<int> holdings = traderPositionRecords(m, 3);
  const std::pair<const char*, std::function<std::string(Market&)>> changes[] = {
      {"a failure", [](Market& inside) -> std::string {
         tradeAndTell(inside);
         throwFailure(kFailIllegalFunctionCall, "stop");
       }},
      {"a refusal", [](Market& inside) {
         tradeAndTell(inside);
         return std::string("moved");
       }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    try {
      EXPECT_EQ(changeMarketUnlessRefused(m, change), "moved");
    } catch (const Failure&) {
    }
    // Not read again: what the change decoded and marked went with it.
    EXPECT_FLOAT_EQ(readTrader(m, 3).cash, 7000);
    EXPECT_FLOAT_EQ(readCompany(m, 4).sharesOutstanding, 0);
    EXPECT_EQ(ownerHighest(m), 2);
    EXPECT_EQ(traderPositionRecords(m, 3), holdings);
  }
  // And the next change starts from the files, not from the dropped one.
  changeMarket(m, tradeAndTell);
  EXPECT_FLOAT_EQ(readTrader(m, 3).cash, 5970);
  Market again = openMarket();
  EXPECT_FLOAT_EQ(readTrader(again, 3).cash, 5970);
  EXPECT_EQ(ownerHighest(again), 3);
}

TEST_F(Transactions, ACommittedChangeIsInTheFilesAndNoJournalStays) {
  Market m = openMarket();
  changeMarket(m, tradeAndTell);
  EXPECT_FALSE(journalExists());
  Market again = openMarket();
  EXPECT_FLOAT_EQ(readTrader(again, 3).cash, 5970);
  EXPECT_FLOAT_EQ(readCompany(again, 4).sharesOutstanding, 100);
  EXPECT_EQ(ownerHighest(again), 3);
  EXPECT_EQ(readPosition(again, 3).trader, 3);
}

TEST_F(Transactions, EveryChangeReadsTheCountsAndRecordsFresh) {
  // Two programs on one market, each with its own copy: neither loses the other's append.
  Market first = openMarket();
  Market second = openMarket();
  for (Market* m : {&first, &second}) {
    changeMarket(*m, [](Market& inside) {
      const int p = takePositionRecord(inside);
      writePosition(inside, p, builtPosition(3, 3, 100, 20.0f));
      CompanyRecord c = readCompany(inside, 3);
      c.sharesOutstanding += 100;
      writeCompany(inside, 3, c);
    });
  }
  Market after = openMarket();
  EXPECT_EQ(ownerHighest(after), 4);
  EXPECT_EQ(readPosition(after, 3).trader, 3);
  EXPECT_EQ(readPosition(after, 4).trader, 3);
  EXPECT_FLOAT_EQ(readCompany(after, 3).sharesOutstanding, 200);
}

TEST_F(Transactions, AJournalLeftBehindIsRolledBackWhenTheMarketOpens) {
  const auto before = files();
  // What a program killed between its data writes leaves: the journal, and some records written.
  {
    Market m = openMarket();
    std::vector<JournalFile> journal = {{kTradersFileName, kTraderRecordLength, std::filesystem::file_size(kTradersFileName),
                                         {{3, *readRecordBytes(m.traderFile, 3)}}},
                                        {kOwnersFileName, kOwnerRecordLength, std::filesystem::file_size(kOwnersFileName),
                                         {{1, *readRecordBytes(m.ownerFile, 1)}}}};
    writeJournal(imagesOf(journal));
    TraderRecord t = readTrader(m, 3);
    t.cash = 1;
    writeTrader(m, 3, t);
    writeCountHeader(m.ownerFile, 3);
    writePosition(m, 3, builtPosition(3, 3, 100, 20.0f));
  }
  ASSERT_NE(files(), before);
  Market m = openMarket();
  EXPECT_TRUE(m.rolledBack);
  EXPECT_EQ(changedFiles(before), "");
  EXPECT_FALSE(journalExists());
  EXPECT_EQ(ownerHighest(m), 2);
}

TEST_F(Transactions, ADamagedOrForeignJournalIsNeverApplied) {
  Market m = openMarket();
  writeJournal(imagesOf({{kTradersFileName, kTraderRecordLength, std::filesystem::file_size(kTradersFileName),
                          {{3, Bytes(kTraderRecordLength, 'x')}}}}));
  std::ifstream in(kMarketJournalFileName, std::ios::binary);
  Bytes sealed((std::istreambuf_iterator<char>(in)), {});
  in.close();
  // The body's last byte (the file goes on past it with zeros that mean nothing).
  const std::size_t bodyEnd = kEnvelopeHeaderLength + (sealed[kEnvelopeSealOffset] | sealed[kEnvelopeSealOffset + 1] << 8);
  Bytes flipped = sealed;
  flipped[bodyEnd - 1] ^= 1;
  Bytes otherFile = sealed;
  const std::string elsewhere = "/etc/passwdX";  // as long as the name it replaces
  std::copy(elsewhere.begin(), elsewhere.end(), otherFile.begin() + 23);
  const std::pair<const char*, Bytes> journals[] = {
      {"a changed byte", flipped},
      {"another program's file", Bytes{'P', 'K', 3, 4, 0, 0}},
      {"a file that is no data file of the market", otherFile},
  };
  const auto before = files();
  for (const auto& [what, bytes] : journals) {
    SCOPED_TRACE(what);
    writeFileBytes(kMarketJournalFileName, bytes);
    try {
      openMarket();
      ADD_FAILURE() << "opened the market past a journal it cannot apply";
    } catch (const Failure& f) {
      EXPECT_EQ(f.kind, FailureKind::damaged);
      EXPECT_NE(std::string(f.what()).find(kMarketJournalFileName), std::string::npos) << f.what();
    }
    EXPECT_EQ(changedFiles(before), "");
    EXPECT_TRUE(journalExists());
  }
  // A journal never sealed belongs to a change that wrote nothing: it goes.
  sealed.resize(30);
  std::fill(sealed.begin() + 12, sealed.begin() + 20, 0);
  writeFileBytes(kMarketJournalFileName, sealed);
  EXPECT_TRUE(openMarket().rolledBack);
  EXPECT_FALSE(journalExists());
  EXPECT_EQ(changedFiles(before), "");
}

TEST_F(Transactions, ACountOneAheadOfItsFileOpensAndItsLastRecordIsFree) {
  // Today's programs, stopped between raising the count and writing the record.
  {
    Market m = openMarket();
    writeCountHeader(m.ownerFile, 3);
  }
  Market m = openMarket();
  EXPECT_EQ(ownerHighest(m), 3);
  EXPECT_EQ(readPosition(m, 3).trader, 0);
  changeMarket(m, [](Market& inside) {
    EXPECT_EQ(takePositionRecord(inside), 3);
    writePosition(inside, 3, builtPosition(3, 3, 100, 20.0f));
  });
  EXPECT_EQ(std::filesystem::file_size(kOwnersFileName), 3u * kOwnerRecordLength);
}

// Records changed a few apart are written in one go with the unchanged ones
// between (as the disk holds them); a wider gap keeps its own writes. Cut at
// any moment, such a commit opens as the market before or after it.
TEST_F(Transactions, ShortGapsBetweenChangedRecordsAreWrittenWithTheirNeighbours) {
  MarketDescription d;
  d.companies = {builtCompany("ACME", "Acme Anvils", 12.5F)};
  for (int k = 0; k < 20; ++k) d.traders.push_back(builtTrader("TRADER " + std::to_string(k)));
  struct Case {
    std::vector<int> changed;
    std::vector<std::pair<int, int>> writes;  // first and last record of each write to the trader file
  };
  const Case cases[] = {
      {{3}, {{3, 3}}},
      {{3, 8}, {{3, 8}}},                   // 4 records between: 192 bytes
      {{3, 9}, {{3, 9}}},                   // 5: 240 bytes
      {{3, 10}, {{3, 3}, {10, 10}}},        // 6: 288 bytes, too many
      {{9, 3, 4, 16}, {{3, 9}, {16, 16}}},  // any order; 4 and 6 between
      {{2, 21}, {{2, 2}, {21, 21}}},
  };
  for (const Case& c : cases) {
    std::string name;
    for (int n : c.changed) name += std::to_string(n) + " ";
    SCOPED_TRACE("changed: " + name);
    buildMarket(folder.path, d);
    const FolderImage start = readFolderImage(folder.path);
    const std::vector<std::string> before = files();
    FileCallLog log;
    startRecordingFileCalls(log);
    Market m = openMarket();
    changeMarket(m, [&](Market& inside) {
      for (int n : c.changed) {
        TraderRecord t = readTrader(inside, n);
        t.cash += 1;
        writeTrader(inside, n, t);
      }
    });
    stopRecordingFileCalls();
    std::map<int, std::string> pathOf;
    std::vector<std::pair<int, int>> writes;
    for (const FileCall& call : log) {
      if (call.kind == FileCallKind::open) pathOf[call.fd] = call.path;
      if (call.kind == FileCallKind::duplicate) pathOf[call.fd2] = pathOf[call.fd];
      if (call.kind != FileCallKind::write || !pathOf[call.fd].ends_with(kTradersFileName)) continue;
      const int first = static_cast<int>(call.offset / kTraderRecordLength) + 1;
      writes.emplace_back(first, first + static_cast<int>(call.bytes.size() / kTraderRecordLength) - 1);
    }
    EXPECT_EQ(writes, c.writes);
    for (int n = 2; n <= 21; ++n) {
      const bool changed = std::find(c.changed.begin(), c.changed.end(), n) != c.changed.end();
      EXPECT_EQ(readTrader(m, n).cash, changed ? 10001.0F : 10000.0F) << n;
    }
    const PowerCuts cuts = powerCuts(log, start);
    EXPECT_TRUE(badPowerCutStates(cuts).empty());
    EXPECT_EQ(changedFiles(before), "1 ");
  }
}

}  // namespace market_transaction_test
