#pragma once
// One program at a time on a market: an exclusive advisory lock (flock) on a
// lock file in the market folder, held for the whole run. The kernel drops it
// when the program ends in any way, so a crash never leaves the market locked.

#include <functional>
#include <optional>
#include <string>

constexpr const char* kMarketLockFileName = "QXMARKET.lck";

struct MarketLock {
  int fd = -1;
};

// Takes the lock if nobody holds it; nothing when another program does.
// Throws Failure when the lock file can be neither created nor opened.
// The descriptor is inherited on purpose across an exec (the sysop editor
// that replaces the door keeps the market to itself).
std::optional<MarketLock> tryLockMarket(const std::string& folder = ".");

// Waits up to `limitSeconds` for the lock, checking a few times a second and
// calling `waited` with the whole seconds waited so far, once per second.
std::optional<MarketLock> waitForMarketLock(double limitSeconds, const std::function<void(int)>& waited,
                                            const std::string& folder = ".");

void releaseMarketLock(MarketLock& lock);
