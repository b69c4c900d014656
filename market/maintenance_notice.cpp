/*
 * Tells other programs on the machine how soon maintenance will close the market. The notice is a
 * file holding a deadline, but it counts only while its writer keeps an exclusive lock on it; text
 * left by an earlier run means nothing. announceMaintenance takes the lock and writes the
 * deadline, and secondsUntilMaintenance reads it only when the lock is refused. The lock goes with
 * the descriptor, so the caller must keep the returned MaintenanceNotice for as long as the notice
 * should stand.
 */
#include "market/maintenance_notice.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/failure.h"

namespace {

// The clock every program on the machine shares, which no change of the date moves.
double machineSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

const char* const kNoticeWords = "QXMAINT closes the market at machine second ";

// A call looking at the notice holds the file's shared side for an instant;
// another maintenance giving its notice holds the exclusive side for its run.
constexpr int kLockTries = 100;
// A hundred tries with 99 waits of 10 ms between them give up after about a second.
constexpr int kLockTryMs = 10;

std::string noticePath(const std::string& folder) {
  return folder == "." ? std::string(kMaintenanceNoticeFileName) : folder + "/" + kMaintenanceNoticeFileName;
}

void closeDescriptor(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

// The source gives up its descriptor, or its destructor would close it and drop the lock.
MaintenanceNotice& MaintenanceNotice::operator=(MaintenanceNotice&& other) noexcept {
  if (this != &other) {
    closeDescriptor(fd);
    fd = other.fd;
    other.fd = -1;
  }
  return *this;
}

MaintenanceNotice::~MaintenanceNotice() { closeDescriptor(fd); }

std::optional<MaintenanceNotice> announceMaintenance(double closesInSeconds, const std::string& folder) {
  const std::string path = noticePath(folder);
  int fd;
  do {
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0660);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throwErrnoFailure(errno, path);
  // Owned from here on, so each later return or throw closes it.
  MaintenanceNotice notice{fd};
  for (int tries = 1; flock(fd, LOCK_EX | LOCK_NB) != 0; ++tries) {
    if (errno != EWOULDBLOCK && errno != EINTR) throwErrnoFailure(errno, path);
    if (tries == kLockTries) return std::nullopt;
    poll(nullptr, 0, kLockTryMs);
  }
  char text[96];
  const int length = std::snprintf(text, sizeof text, "%s%.3f\n", kNoticeWords, machineSeconds() + closesInSeconds);
  // Emptied only once the lock is held, so another run's notice is not wiped.
  if (ftruncate(fd, 0) != 0) throwErrnoFailure(errno, path);
  if (pwrite(fd, text, static_cast<std::size_t>(length), 0) != length) throwErrnoFailure(errno ? errno : EIO, path);
  return notice;
}

std::optional<double> secondsUntilMaintenance(const std::string& folder) {
  const std::string path = noticePath(folder);
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  MaintenanceNotice file{fd};
  // Maintenance holds it locked while its notice stands.
  if (flock(fd, LOCK_SH | LOCK_NB) == 0 || errno != EWOULDBLOCK) return std::nullopt;
  char text[96] = {};
  const ssize_t got = pread(fd, text, sizeof text - 1, 0);
  if (got <= 0) return std::nullopt;
  const std::string line(text, static_cast<std::size_t>(got));
  const std::string words = kNoticeWords;
  if (line.compare(0, words.size(), words) != 0) return std::nullopt;
  char* end = nullptr;
  const double closesAt = std::strtod(line.c_str() + words.size(), &end);
  if (end == line.c_str() + words.size()) return std::nullopt;
  const double left = closesAt - machineSeconds();
  // A deadline already passed gives 0, not nothing: the lock shows that maintenance still stands.
  return left > 0 ? left : 0;
}
