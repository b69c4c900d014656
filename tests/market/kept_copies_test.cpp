// A fresh read and a transaction's load keep the copies of files no one has
// changed, and read again what another user, another process or a write
// behind the store's back changed.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <thread>

#include <gtest/gtest.h>

#include "market/file_io.h"
#include "market/market_journal.h"
#include "market/market_lock.h"
#include "market/market_transaction.h"
#include "market/records.h"
#include "platform/file_system.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/small_market.h"

namespace kept_copies_test {

// Reads through the file seam, counted by the inode of the file read.
std::map<std::uint64_t, int> readsByInode;

ssize_t countedRead(int fd, void* into, std::size_t length, off_t offset) {
  struct stat st{};
  if (fstat(fd, &st) == 0) ++readsByInode[st.st_ino];
  return systemFileCalls().readAt(fd, into, length, offset);
}

constexpr const char* kMainFiles[] = {kOptionsFileName, kStocksFileName, kOwnersFileName, kTradersFileName};

struct KeptCopies : ::testing::Test {
  ScratchFolder folder{"kept-copies"};
  CurrentDirectoryGuard here{folder.path};
  FileCalls counting = systemFileCalls();

  void SetUp() override {
    buildSmallMarket(folder.path);
    counting.readAt = countedRead;
    useFileCalls(counting);
  }
  void TearDown() override { useFileCalls(systemFileCalls()); }

  static std::uint64_t inodeOf(const char* name) {
    struct stat st{};
    EXPECT_EQ(stat(name, &st), 0);
    return st.st_ino;
  }
  // The main files read since the last call, by name, in the order of kMainFiles.
  static std::string filesRead() {
    std::string read;
    for (const char* name : kMainFiles) {
      if (readsByInode[inodeOf(name)] > 0) read += std::string(read.empty() ? "" : " ") + name;
    }
    readsByInode.clear();
    return read;
  }
  // Long enough after the files' last change that a copy read now is settled.
  static void waitTillSettled() {
    const int fd = open(kTradersFileName, O_RDONLY);
    const std::optional<FileIdentity> id = fileIdentity(fd);
    close(fd);
    ASSERT_TRUE(id);
    std::this_thread::sleep_for(std::chrono::nanoseconds(changeSettlingTime(*id) + 5'000'000));
  }
  static float bobsCash(Market& m) { return readTrader(m, 3).cash; }
  // BOB BAKER's cash as the market holds it inside a transaction.
  static float bobsCashInTransaction(Market& m) {
    float cash = 0;
    changeMarket(m, [&](Market& inside) { cash = bobsCash(inside); });
    return cash;
  }
};

// BOB BAKER's cash less `amount`, committed through `m`.
void spend(Market& m, float amount) {
  changeMarket(m, [&](Market& inside) {
    TraderRecord t = readTrader(inside, 3);
    t.cash -= amount;
    writeTrader(inside, 3, t);
  });
}

// BOB BAKER's record with `cash`, written over his record in place, as a
// program that neither locks nor counts would: the same length.
void writeCashBehindTheStore(float cash) {
  const int fd = open(kTradersFileName, O_RDWR);
  ASSERT_GE(fd, 0);
  Bytes record(kTraderRecordLength);
  const off_t at = 2 * kTraderRecordLength;
  ASSERT_EQ(pread(fd, record.data(), record.size(), at), static_cast<ssize_t>(record.size()));
  TraderRecord t = decodeTraderRecord(record);
  t.cash = cash;
  const Bytes changed = encodeTraderRecord(t);
  ASSERT_EQ(pwrite(fd, changed.data(), changed.size(), at), static_cast<ssize_t>(changed.size()));
  close(fd);
}

std::uint64_t generationNow() {
  MarketLock reading = lockMarketReads();
  return readStoreGeneration(reading).value_or(0);
}

TEST_F(KeptCopies, WhatNoOneChangedIsNotReadAgain) {
  Market m = openMarket();
  waitTillSettled();
  refreshMarket(m);  // read after the files' last change has settled
  filesRead();
  refreshMarket(m);
  EXPECT_EQ(filesRead(), "");
  EXPECT_FLOAT_EQ(bobsCashInTransaction(m), 7000);
  EXPECT_EQ(filesRead(), "");
  // Its own commit: the next load reads again the files just written (not
  // yet settled), and not the options file, which the trade left alone.
  changeMarket(m, tradeAndTell);
  filesRead();
  EXPECT_FLOAT_EQ(bobsCashInTransaction(m), 5970);
  EXPECT_EQ(filesRead(), "QXSTOCKS.dat QXOWNERS.dat QXTRADER.dat");
  // Once settled, a fresh read takes them once more, and nothing after.
  waitTillSettled();
  refreshMarket(m);
  EXPECT_EQ(filesRead(), "QXSTOCKS.dat QXOWNERS.dat QXTRADER.dat");
  refreshMarket(m);
  EXPECT_FLOAT_EQ(bobsCashInTransaction(m), 5970);
  EXPECT_EQ(filesRead(), "");
}

TEST_F(KeptCopies, ACommitElsewhereIsSeenAtTheNextReadAndTheNextLoad) {
  Market mine = openMarket();
  Market other = openMarket();
  const std::pair<const char*, std::function<void(float)>> elsewhere[] = {
      {"another market of this process", [&](float amount) { spend(other, amount); }},
      {"another process",
       [](float amount) {
         const pid_t child = fork();
         if (child == 0) {
           Market theirs = openMarket();
           spend(theirs, amount);
           _exit(0);
         }
         int status = 0;
         waitpid(child, &status, 0);
         ASSERT_EQ(status, 0);
       }},
  };
  float cash = 7000;
  for (const auto& [where, commit] : elsewhere) {
    SCOPED_TRACE(where);
    // Each time right after a commit of its own, with its copies just made,
    // in the same tick as the other's commit as often as not.
    spend(mine, 1);
    commit(10);
    refreshMarket(mine);
    cash -= 11;
    EXPECT_FLOAT_EQ(bobsCash(mine), cash);
    spend(mine, 1);
    commit(10);
    cash -= 11;
    EXPECT_FLOAT_EQ(bobsCashInTransaction(mine), cash);
    refreshMarket(other);
    EXPECT_FLOAT_EQ(bobsCash(other), cash);
  }
}

TEST_F(KeptCopies, AFileWrittenBehindTheStoresBackIsNoticed) {
  Market m = openMarket();
  waitTillSettled();
  refreshMarket(m);
  writeCashBehindTheStore(6000);
  refreshMarket(m);
  EXPECT_FLOAT_EQ(bobsCash(m), 6000);
  waitTillSettled();
  refreshMarket(m);
  writeCashBehindTheStore(5000);
  EXPECT_FLOAT_EQ(bobsCashInTransaction(m), 5000);
}

TEST_F(KeptCopies, TheLoadReadsAgainACopyTakenSoonAfterItsFilesChange) {
  Market m = openMarket();
  waitTillSettled();
  refreshMarket(m);
  // Written behind the store's back and read at once: the copy is of the
  // file as it is, but a write in the same tick would not have shown.
  const auto written = std::chrono::steady_clock::now();
  writeCashBehindTheStore(4000);
  refreshMarket(m);
  const auto read = std::chrono::steady_clock::now();
  filesRead();
  waitTillSettled();
  if (read - written >= std::chrono::milliseconds(50)) GTEST_SKIP() << "the machine stalled past the settling time";
  // The generation and the identity are as the copy has them; the load reads it all the same.
  EXPECT_FLOAT_EQ(bobsCashInTransaction(m), 4000);
  EXPECT_EQ(filesRead(), "QXTRADER.dat");
}

TEST_F(KeptCopies, CommitsAndRollbacksCountGenerations) {
  Market m = openMarket();
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"a change", [&] { spend(m, 1); }},
      {"a change that writes nothing", [&] { bobsCashInTransaction(m); }},
      {"a refused change", [&] { changeMarketUnlessRefused(m, [](Market&) { return std::string("no"); }); }},
      {"a failed change", [&] {
         EXPECT_THROW(changeMarket(m, [](Market&) { throwFailure(kFailIllegalFunctionCall, "stop"); }), Failure);
       }},
      {"a journal a stopped program left, rolled back", [&] {
         // BOB BAKER's record as it is, as the before-image of a change cut short.
         const int fd = open(kTradersFileName, O_RDONLY);
         JournalFile traders{kTradersFileName, kTraderRecordLength, openFileSize(fd, kTradersFileName), {}};
         Bytes record(kTraderRecordLength);
         EXPECT_EQ(pread(fd, record.data(), record.size(), 2 * kTraderRecordLength), kTraderRecordLength);
         close(fd);
         traders.records.push_back({3, record});
         writeJournal(imagesOf({traders}));
         EXPECT_TRUE(recoverMarket());
       }},
  };
  const int counted[] = {1, 0, 0, 0, 1};
  for (std::size_t k = 0; k < std::size(changes); ++k) {
    SCOPED_TRACE(changes[k].first);
    const std::uint64_t before = generationNow();
    changes[k].second();
    EXPECT_EQ(generationNow(), before + counted[k]);
  }
}

}  // namespace kept_copies_test
