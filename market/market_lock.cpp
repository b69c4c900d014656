#include "market/market_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "market/market_file_names.h"
#include "platform/failure.h"

namespace {

using Clock = std::chrono::steady_clock;

// A call holds the queue for the instant it takes to check in.
constexpr double kQueueCheckInSeconds = 0.5;

// `create`: made when missing; else -1 for a missing one.
int openLockFile(const std::string& folder, const char* name, bool create = true) {
  const std::string path = findFileIgnoringCase(name, folder);
  int fd;
  do {
    fd = open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0660);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0 && !create && errno == ENOENT) return -1;
  // A lock file the sysop made read-only still locks.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    const int cannotCreate = errno;
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // No lock file, and a folder it cannot be made in: that is the cause, not the missing file.
    if (fd < 0 && errno == ENOENT) errno = cannotCreate;
  }
  if (fd < 0) throwErrnoFailure(errno, path);
  return fd;
}

// flock without waiting (LOCK_NB in `operation`) or waiting; false when another holds it.
bool lockTaken(int fd, int operation, const char* name) {
  int rc;
  do {
    rc = flock(fd, operation);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) return true;
  if (errno == EWOULDBLOCK) return false;
  throwErrnoFailure(errno, name);
}

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Tries a few times a second until `limitSeconds` have passed since `start`,
// calling `waited` with the whole seconds waited, once per second.
bool takenWithin(int fd, const char* name, Clock::time_point start, double limitSeconds, int& reported,
                 const std::function<void(int)>& waited) {
  for (;;) {
    if (lockTaken(fd, LOCK_EX | LOCK_NB, name)) return true;
    const double seconds = secondsSince(start);
    if (seconds >= limitSeconds) return false;
    if (static_cast<int>(seconds) > reported) {
      reported = static_cast<int>(seconds);
      if (waited) waited(reported);
    }
    poll(nullptr, 0, 200);
  }
}

// The queue taken within the instant a call holds it to check in.
bool queueTaken(int queueFd) {
  int reported = 0;
  return takenWithin(queueFd, kMarketQueueFileName, Clock::now(), kQueueCheckInSeconds, reported, nullptr);
}

MarketLock blockingLock(const std::string& folder, int operation) {
  MarketLock lock{openLockFile(folder, kMarketWriteLockFileName)};
  lockTaken(lock.fd, operation, kMarketWriteLockFileName);
  return lock;
}

// The market's lock file and its queue, opened, not yet locked; closed
// together however the taking ends. A missing queue is -1 unless `createQueue`.
MarketLock openMarketAndQueue(const std::string& folder, bool createQueue = true) {
  MarketLock files{openLockFile(folder, kMarketLockFileName)};
  files.queueFd = openLockFile(folder, kMarketQueueFileName, createQueue);
  return files;
}

}  // namespace

std::optional<MarketLock> tryLockMarket(const std::string& folder) {
  MarketLock lock = openMarketAndQueue(folder);
  if (!queueTaken(lock.queueFd) || !lockTaken(lock.fd, LOCK_EX | LOCK_NB, kMarketLockFileName)) return std::nullopt;
  return lock;
}

std::optional<MarketLock> waitForMarketLock(double limitSeconds, const std::function<void(int)>& waited,
                                            const std::string& folder) {
  const auto start = Clock::now();
  int reported = 0;
  MarketLock lock = openMarketAndQueue(folder);
  if (takenWithin(lock.queueFd, kMarketQueueFileName, start, limitSeconds, reported, waited) &&
      takenWithin(lock.fd, kMarketLockFileName, start, limitSeconds, reported, waited)) {
    return lock;
  }
  return std::nullopt;
}

std::optional<MarketLock> tryLockCall(const std::string& folder) {
  // No queue file: no exclusive program has ever waited here, none waits now.
  MarketLock lock = openMarketAndQueue(folder, false);
  if (lock.queueFd >= 0 && !lockTaken(lock.queueFd, LOCK_SH | LOCK_NB, kMarketQueueFileName)) return std::nullopt;
  const bool taken = lockTaken(lock.fd, LOCK_SH | LOCK_NB, kMarketLockFileName);
  // A call holds the queue only to check in.
  if (lock.queueFd >= 0) close(lock.queueFd);
  lock.queueFd = -1;
  if (!taken) return std::nullopt;
  return lock;
}

MarketLock& MarketLock::operator=(MarketLock&& other) noexcept {
  if (this != &other) {
    releaseMarketLock(*this);
    fd = other.fd;
    queueFd = other.queueFd;
    other.fd = -1;
    other.queueFd = -1;
  }
  return *this;
}

MarketLock::~MarketLock() { releaseMarketLock(*this); }

void keepMarketLockAcrossExec(const MarketLock& lock) {
  for (int fd : {lock.fd, lock.queueFd}) {
    if (fd < 0) continue;
    const int flags = fcntl(fd, F_GETFD);
    if (flags < 0 || fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC) != 0) throwErrnoFailure(errno, kMarketLockFileName);
  }
}

void releaseMarketLock(MarketLock& lock) {
  if (lock.fd >= 0) close(lock.fd);
  if (lock.queueFd >= 0) close(lock.queueFd);
  lock.fd = -1;
  lock.queueFd = -1;
}

MarketLock lockMarketWrites(const std::string& folder) { return blockingLock(folder, LOCK_EX); }
MarketLock lockMarketReads(const std::string& folder) { return blockingLock(folder, LOCK_SH); }

bool runWithMarketAlone(MarketLock& callLock, const std::function<void()>& work, const std::string& folder) {
  MarketLock queue{openLockFile(folder, kMarketQueueFileName)};
  if (!queueTaken(queue.fd)) return false;
  // flock turns a shared lock into an exclusive one by dropping it first, and a
  // refused exclusive leaves none: with the queue held, nobody else can take the
  // market meanwhile, so the shared place is always there to take back, and it
  // is taken back before the queue is let go.
  struct BackToShared {
    int fd;
    ~BackToShared() { flock(fd, LOCK_SH); }
  } backToShared{callLock.fd};
  if (flock(callLock.fd, LOCK_EX | LOCK_NB) != 0) return false;
  work();
  return true;
}

namespace {

constexpr std::size_t kGenerationLength = 8;

}  // namespace

std::optional<std::uint64_t> readStoreGeneration(const MarketLock& writeLock) {
  std::uint8_t bytes[kGenerationLength] = {};
  ssize_t got;
  do {
    got = pread(writeLock.fd, bytes, sizeof bytes, 0);
  } while (got < 0 && errno == EINTR);
  if (got < 0) return std::nullopt;
  // A file shorter than the count (never counted in, as an earlier release left it) counts from zero.
  std::uint64_t count = 0;
  for (std::size_t k = 0; k < kGenerationLength; ++k) count |= static_cast<std::uint64_t>(bytes[k]) << (8 * k);
  return count;
}

std::optional<std::uint64_t> bumpStoreGeneration(const MarketLock& writeLock) {
  const std::optional<std::uint64_t> count = readStoreGeneration(writeLock);
  if (!count) return std::nullopt;
  const std::uint64_t next = *count + 1;
  std::uint8_t bytes[kGenerationLength];
  for (std::size_t k = 0; k < kGenerationLength; ++k) bytes[k] = static_cast<std::uint8_t>(next >> (8 * k));
  ssize_t put;
  do {
    put = pwrite(writeLock.fd, bytes, sizeof bytes, 0);
  } while (put < 0 && errno == EINTR);
  if (put != static_cast<ssize_t>(sizeof bytes)) return std::nullopt;
  return next;
}
