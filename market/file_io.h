#pragma once
// The data files' reads and writes over the file seam (platform/file_system.h):
// whole byte runs at an offset, short only at the end of a file.

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "market/records.h"
#include "platform/file_system.h"

// A descriptor that closes itself.
struct OpenFd {
  int fd = -1;
  explicit OpenFd(int opened) : fd(opened) {}
  OpenFd(const OpenFd&) = delete;
  OpenFd& operator=(const OpenFd&) = delete;
  ~OpenFd();
};

// Up to `length` bytes at `offset`; fewer only where the file ends. Throws Failure.
inline std::size_t readBytesAt(int fd, std::uint8_t* into, std::size_t length, off_t offset, const std::string& path) {
  return readFileAt(fd, into, length, offset, path);
}
// All `length` bytes at `offset`. Throws Failure (61 for a full disk).
inline void writeBytesAt(int fd, const std::uint8_t* from, std::size_t length, off_t offset, const std::string& path) {
  writeFileAt(fd, from, length, offset, path);
}
// The first `size` bytes of the file, or fewer where it ends.
Bytes readFileBytes(int fd, std::size_t size, const std::string& path);
// The whole file, however long it is now.
Bytes readWholeFileBytes(int fd, const std::string& path);
// The same into `into`, whose room is used again: only bytes beyond its
// present length are allocated and zeroed.
void readWholeFileInto(int fd, const std::string& path, Bytes& into);
// The file's length in bytes.
std::size_t openFileSize(int fd, const std::string& path);
