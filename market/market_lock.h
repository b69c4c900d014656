#pragma once
// One program at a time on a market: an exclusive advisory lock (flock) on a
// lock file in the market folder, held for the whole run. The kernel drops it
// when the program ends in any way, so a crash never leaves the market locked.

#include <functional>
#include <optional>
#include <string>

constexpr const char* kMarketLockFileName = "QXMARKET.lck";

// Held while the object lives (or until the program ends); moves, never copies.
struct MarketLock {
  int fd = -1;
  MarketLock() = default;
  explicit MarketLock(int lockedFd) : fd(lockedFd) {}
  MarketLock(MarketLock&& other) noexcept : fd(other.fd) { other.fd = -1; }
  MarketLock& operator=(MarketLock&& other) noexcept;
  MarketLock(const MarketLock&) = delete;
  MarketLock& operator=(const MarketLock&) = delete;
  ~MarketLock();
};

// Takes the lock if nobody holds it; nothing when another program does.
// Throws Failure when the lock file can be neither created nor opened.
// Programs started from one holding the lock do not inherit it.
std::optional<MarketLock> tryLockMarket(const std::string& folder = ".");

// Waits up to `limitSeconds` for the lock, checking a few times a second and
// calling `waited` with the whole seconds waited so far, once per second.
std::optional<MarketLock> waitForMarketLock(double limitSeconds, const std::function<void(int)>& waited,
                                            const std::string& folder = ".");

// The program about to replace this one by exec (the sysop editor taking over
// from the door) keeps the market to itself until it ends.
void keepMarketLockAcrossExec(const MarketLock& lock);

void releaseMarketLock(MarketLock& lock);
