#include "market/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/failure.h"

OpenFd::~OpenFd() { closeFile(fd); }

Bytes readFileBytes(int fd, std::size_t size, const std::string& path) {
  Bytes b(size);
  b.resize(readFileAt(fd, b.data(), size, 0, path));
  return b;
}

std::size_t openFileSize(int fd, const std::string& path) {
  struct stat st{};
  if (fstat(fd, &st) != 0) throwErrnoFailure(errno, path);
  return static_cast<std::size_t>(st.st_size);
}

Bytes readWholeFileBytes(int fd, const std::string& path) { return readFileBytes(fd, openFileSize(fd, path), path); }

void resizeForRead(FileBytes& b, std::size_t length) {
  if (length > b.capacity) {
    // Room to grow into, as a vector keeps: a file that gains a record at a time is not copied at each.
    const std::size_t capacity = std::max(length, b.capacity + b.capacity / 2);
    auto room = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
    if (b.length > 0) std::copy(b.begin(), b.end(), room.get());
    b.room = std::move(room);
    b.capacity = capacity;
  }
  b.length = length;
}

void resizeZeroed(FileBytes& b, std::size_t length) {
  const std::size_t kept = b.length;
  resizeForRead(b, length);
  if (length > kept) std::fill(b.data() + kept, b.data() + length, std::uint8_t{0});
}

void readWholeFileInto(int fd, const std::string& path, FileBytes& into) {
  resizeForRead(into, openFileSize(fd, path));
  into.length = readFileAt(fd, into.data(), into.size(), 0, path);
}

// File times and the clock come straight from the kernel: a library that
// shifts the process's clock (the tests run the programs under one) shifts
// the times it reports too, and both must be the file system's own.
namespace {

constexpr std::int64_t kSecond = 1'000'000'000;

std::int64_t nanoseconds(std::int64_t seconds, std::int64_t fraction) { return seconds * kSecond + fraction; }

// The kernel's coarse clock steps by one tick; file times are stamped from it.
std::int64_t fileClockTick() {
  static const std::int64_t tick = [] {
    timespec t{};
    if (syscall(SYS_clock_getres, CLOCK_REALTIME_COARSE, &t) != 0) return kSecond / 100;
    return nanoseconds(t.tv_sec, t.tv_nsec);
  }();
  return tick;
}

}  // namespace

std::optional<FileIdentity> fileIdentity(int fd) {
  struct statx x{};
  constexpr unsigned kWanted = STATX_INO | STATX_SIZE | STATX_MTIME | STATX_CTIME;
  if (syscall(SYS_statx, fd, "", AT_EMPTY_PATH, kWanted, &x) != 0 || (x.stx_mask & kWanted) != kWanted) {
    return std::nullopt;
  }
  FileIdentity id;
  id.device = (static_cast<std::uint64_t>(x.stx_dev_major) << 32) | x.stx_dev_minor;
  id.inode = x.stx_ino;
  id.size = x.stx_size;
  id.modified = nanoseconds(x.stx_mtime.tv_sec, x.stx_mtime.tv_nsec);
  id.changed = nanoseconds(x.stx_ctime.tv_sec, x.stx_ctime.tv_nsec);
  return id;
}

std::int64_t fileClockNow() {
  timespec t{};
  if (syscall(SYS_clock_gettime, CLOCK_REALTIME, &t) != 0) return 0;
  return nanoseconds(t.tv_sec, t.tv_nsec);
}

std::int64_t changeSettlingTime(const FileIdentity& identity) {
  // Times in whole seconds: a file system that keeps no finer (or only every other second).
  if (identity.modified % kSecond == 0 && identity.changed % kSecond == 0) return 3 * kSecond;
  // Three ticks, and no less than a file system keeping hundredths needs.
  return std::max(3 * fileClockTick(), kSecond / 20);
}
