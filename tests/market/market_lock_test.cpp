#include "market/market_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

namespace {

struct MarketLockTest : ::testing::Test {
  ScratchFolder folder{"lock"};
};

TEST_F(MarketLockTest, OneHolderAtATime) {
  auto first = tryLockMarket(folder.path);
  ASSERT_TRUE(first);
  EXPECT_FALSE(tryLockMarket(folder.path));  // a second open of the file conflicts, even in one process
  releaseMarketLock(*first);
  auto again = tryLockMarket(folder.path);
  EXPECT_TRUE(again);
  releaseMarketLock(*again);
}

TEST_F(MarketLockTest, ALockFileNamedInAnotherCaseIsTheSameLock) {
  auto first = tryLockMarket(folder.path);
  ASSERT_TRUE(first);
  ASSERT_EQ(rename((folder.path + "/" + kMarketLockFileName).c_str(), (folder.path + "/qxmarket.lck").c_str()), 0);
  EXPECT_FALSE(tryLockMarket(folder.path));
  releaseMarketLock(*first);
}

TEST_F(MarketLockTest, AKilledHolderLeavesTheMarketFree) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto held = tryLockMarket(folder.path);
    const char ok = held ? 'y' : 'n';
    if (write(ready[1], &ok, 1) != 1) _exit(2);
    pause();
    _exit(0);
  }
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  EXPECT_EQ(ok, 'y');
  EXPECT_FALSE(tryLockMarket(folder.path));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  auto after = tryLockMarket(folder.path);
  EXPECT_TRUE(after);
  if (after) releaseMarketLock(*after);
  close(ready[0]);
  close(ready[1]);
}

TEST_F(MarketLockTest, WaitingGivesUpAfterItsLimitAndReportsEachSecond) {
  auto held = tryLockMarket(folder.path);
  ASSERT_TRUE(held);
  std::vector<int> reports;
  const auto start = std::chrono::steady_clock::now();
  auto waited = waitForMarketLock(1.5, [&](int s) { reports.push_back(s); }, folder.path);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_FALSE(waited);
  EXPECT_GE(took, 1.5);
  EXPECT_LT(took, 3.0);
  EXPECT_EQ(reports, std::vector<int>{1});
  releaseMarketLock(*held);
  auto now = waitForMarketLock(1.5, nullptr, folder.path);
  EXPECT_TRUE(now);
  if (now) releaseMarketLock(*now);
}

TEST_F(MarketLockTest, TheWriteLockFileCountsGenerationsLittleEndian) {
  const std::string path = folder.path + "/" + kMarketWriteLockFileName;
  auto bytesOfFile = [&] {
    std::string all(16, '\0');
    const int fd = open(path.c_str(), O_RDONLY);
    all.resize(static_cast<std::size_t>(std::max<ssize_t>(0, pread(fd, all.data(), all.size(), 0))));
    close(fd);
    return all;
  };
  {
    MarketLock writing = lockMarketWrites(folder.path);
    EXPECT_EQ(readStoreGeneration(writing), 0u);  // as an earlier release leaves it: empty
    EXPECT_EQ(bumpStoreGeneration(writing), 1u);
  }
  EXPECT_EQ(bytesOfFile(), std::string("\x01\0\0\0\0\0\0\0", 8));
  // A count that carries into its second byte, and bytes after it left alone.
  {
    const int fd = open(path.c_str(), O_WRONLY);
    ASSERT_EQ(pwrite(fd, "\xff\x01\0\0\0\0\0\0xy", 10, 0), 10);
    close(fd);
  }
  {
    MarketLock reading = lockMarketReads(folder.path);
    EXPECT_EQ(readStoreGeneration(reading), 0x1ffu);
  }
  {
    MarketLock writing = lockMarketWrites(folder.path);
    EXPECT_EQ(bumpStoreGeneration(writing), 0x200u);
  }
  EXPECT_EQ(bytesOfFile(), std::string("\0\x02\0\0\0\0\0\0xy", 10));
  // Opened read-only (a lock file the sysop made so): nothing counted, nothing claimed.
  MarketLock readOnly{open(path.c_str(), O_RDONLY)};
  EXPECT_EQ(bumpStoreGeneration(readOnly), std::nullopt);
  EXPECT_EQ(bytesOfFile(), std::string("\0\x02\0\0\0\0\0\0xy", 10));
}

TEST_F(MarketLockTest, ALockFileThatCannotBeWrittenStillLocks) {
  const std::string path = folder.path + "/" + kMarketLockFileName;
  auto first = tryLockMarket(folder.path);
  ASSERT_TRUE(first);
  releaseMarketLock(*first);
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  auto read_only = tryLockMarket(folder.path);
  EXPECT_TRUE(read_only);
  EXPECT_FALSE(tryLockMarket(folder.path));
  if (read_only) releaseMarketLock(*read_only);
}

}  // namespace

namespace {

// A child that execs a program which sleeps; whether it still has the market
// after its exec.
bool execedChildKeepsTheLock(const std::string& folder, bool keep) {
  auto lock = tryLockMarket(folder);
  if (!lock) return false;
  int execed[2];  // closed on exec: the end of the pipe tells the exec is done
  if (pipe2(execed, O_CLOEXEC) != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    if (keep) keepMarketLockAcrossExec(*lock);
    execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(execed[1]);
  releaseMarketLock(*lock);
  char ignored = 0;
  while (read(execed[0], &ignored, 1) < 0 && errno == EINTR) {
  }
  close(execed[0]);
  // The exec closes the descriptors one after another: a lock that is not kept is let go
  // within moments of the pipe; a kept one must still be held 300 ms later.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(keep ? 300 : 10000);
  bool held = true;
  while (held && std::chrono::steady_clock::now() < deadline) {
    usleep(10000);
    held = !tryLockMarket(folder);
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return held;
}

TEST_F(MarketLockTest, OnlyAnExecThatAsksForItInheritsTheLock) {
  EXPECT_TRUE(execedChildKeepsTheLock(folder.path, true));
  EXPECT_FALSE(execedChildKeepsTheLock(folder.path, false));
}

}  // namespace
