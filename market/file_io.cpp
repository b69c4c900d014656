#include "market/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/failure.h"

OpenFd::~OpenFd() {
  if (fd >= 0) close(fd);
}

std::size_t readBytesAt(int fd, std::uint8_t* into, std::size_t length, off_t offset, const std::string& path) {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t got = pread(fd, into + done, length - done, offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throwErrnoFailure(errno, path);
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

void writeBytesAt(int fd, const std::uint8_t* from, std::size_t length, off_t offset, const std::string& path) {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t put = pwrite(fd, from + done, length - done, offset + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) throwErrnoFailure(errno, path);
    if (put == 0) throwErrnoFailure(ENOSPC, path);
    done += static_cast<std::size_t>(put);
  }
}

Bytes readFileBytes(int fd, std::size_t size, const std::string& path) {
  Bytes b(size);
  b.resize(readBytesAt(fd, b.data(), size, 0, path));
  return b;
}

void syncFile(int fd, const std::string& path) {
  int rc;
  do {
    rc = fdatasync(fd);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0 && errno != EINVAL) throwErrnoFailure(errno, path);
}

void syncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // a folder that cannot be opened cannot be synced either; its files are
  (void)fsync(fd);
  close(fd);
}
