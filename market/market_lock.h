#pragma once
// Who may be on a market, by advisory locks (flock) on lock files in the
// market folder; the kernel drops them when a program ends in any way, so a
// crash never leaves the market locked.
//
// QXMARKET.lck: calls hold it shared for their whole length; maintenance and
//   setup hold it exclusive for their whole run ("this program alone").
// QXQUEUE.lck: an exclusive program holds it while it waits for the calls to
//   end and while it runs; a new call that finds it held is turned away, so
//   calls coming and going never starve maintenance.
// QXWRITE.lck: a transaction holds it exclusive while it commits (milliseconds);
//   reading the files whole holds it shared. Its first 8 bytes count the
//   store's generation (little-endian): the store bumps it, under the
//   exclusive side, before it writes a data file, so that a reader who finds
//   the count as it was knows no program of this release has written since.
//   Never synced: after a power cut no process holds a copy to compare.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

constexpr const char* kMarketLockFileName = "QXMARKET.lck";
constexpr const char* kMarketQueueFileName = "QXQUEUE.lck";
constexpr const char* kMarketWriteLockFileName = "QXWRITE.lck";

// Held while the object lives (or until the program ends); moves, never copies.
struct MarketLock {
  int fd = -1;
  int queueFd = -1;   // an exclusive program's place at the head of the queue
  MarketLock() = default;
  explicit MarketLock(int lockedFd, int queuedFd = -1) : fd(lockedFd), queueFd(queuedFd) {}
  MarketLock(MarketLock&& other) noexcept : fd(other.fd), queueFd(other.queueFd) {
    other.fd = -1;
    other.queueFd = -1;
  }
  MarketLock& operator=(MarketLock&& other) noexcept;
  MarketLock(const MarketLock&) = delete;
  MarketLock& operator=(const MarketLock&) = delete;
  ~MarketLock();
};

// This program alone on the market: no call and no other program on.
// Takes the lock if nobody holds it; nothing when a call or another program does.
// Throws Failure when the lock file can be neither created nor opened.
// Programs started from one holding the lock do not inherit it.
std::optional<MarketLock> tryLockMarket(const std::string& folder = ".");

// Waits up to `limitSeconds` for the calls on the market to end (new calls
// are turned away meanwhile) and takes the lock, checking a few times a second and
// calling `waited` with the whole seconds waited so far, once per second.
std::optional<MarketLock> waitForMarketLock(double limitSeconds, const std::function<void(int)>& waited,
                                            const std::string& folder = ".");

// A call in progress: shared with the other calls; nothing when maintenance or
// setup runs or waits to run. Throws Failure as tryLockMarket.
std::optional<MarketLock> tryLockCall(const std::string& folder = ".");

// A call holding `callLock` runs `work` with the market to itself: the queue is
// taken, so no call or program comes in, and the call's own place becomes the
// only one. False, with nothing run, when another call or a program is on. The
// call keeps its place either way. Throws what `work` throws, or Failure.
bool runWithMarketAlone(MarketLock& callLock, const std::function<void()>& work, const std::string& folder = ".");

// The program about to replace this one by exec (the sysop editor taking over
// from the door) keeps the lock until it ends.
void keepMarketLockAcrossExec(const MarketLock& lock);

void releaseMarketLock(MarketLock& lock);

// The transactions' write lock, exclusive (waits while another program commits),
// and its shared side for reading the files whole. Throws Failure.
MarketLock lockMarketWrites(const std::string& folder = ".");
MarketLock lockMarketReads(const std::string& folder = ".");

// The store's generation as the write lock's file holds it (0 for a file
// never counted in); nothing when it cannot be read. Call it holding either
// side of the write lock.
std::optional<std::uint64_t> readStoreGeneration(const MarketLock& writeLock);
// Counts one more generation, holding the exclusive side; the new count, or
// nothing when the file cannot be written (a lock file the sysop made
// read-only): nothing is counted then, and no copy may rely on the count.
std::optional<std::uint64_t> bumpStoreGeneration(const MarketLock& writeLock);
