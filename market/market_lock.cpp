#include "market/market_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "market/market_files.h"
#include "platform/failure.h"

namespace {

int openLockFile(const std::string& folder) {
  const std::string path = findFileIgnoringCase(kMarketLockFileName, folder);
  int fd;
  do {
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
  } while (fd < 0 && errno == EINTR);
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

bool lockTaken(int fd) {
  int rc;
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) return true;
  if (errno == EWOULDBLOCK) return false;
  const int err = errno;
  close(fd);
  throwErrnoFailure(err, kMarketLockFileName);
}

}  // namespace

std::optional<MarketLock> tryLockMarket(const std::string& folder) {
  const int fd = openLockFile(folder);
  if (lockTaken(fd)) return MarketLock{fd};
  close(fd);
  return std::nullopt;
}

std::optional<MarketLock> waitForMarketLock(double limitSeconds, const std::function<void(int)>& waited,
                                            const std::string& folder) {
  using Clock = std::chrono::steady_clock;
  const int fd = openLockFile(folder);
  const auto start = Clock::now();
  int reported = 0;
  for (;;) {
    if (lockTaken(fd)) return MarketLock{fd};
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (seconds >= limitSeconds) break;
    if (static_cast<int>(seconds) > reported) {
      reported = static_cast<int>(seconds);
      if (waited) waited(reported);
    }
    poll(nullptr, 0, 200);
  }
  close(fd);
  return std::nullopt;
}

MarketLock& MarketLock::operator=(MarketLock&& other) noexcept {
  if (this != &other) {
    releaseMarketLock(*this);
    fd = other.fd;
    other.fd = -1;
  }
  return *this;
}

MarketLock::~MarketLock() { releaseMarketLock(*this); }

void keepMarketLockAcrossExec(const MarketLock& lock) {
  const int flags = fcntl(lock.fd, F_GETFD);
  if (flags < 0 || fcntl(lock.fd, F_SETFD, flags & ~FD_CLOEXEC) != 0) throwErrnoFailure(errno, kMarketLockFileName);
}

void releaseMarketLock(MarketLock& lock) {
  if (lock.fd >= 0) close(lock.fd);
  lock.fd = -1;
}
