#pragma once
// The data files' reads and writes over the file seam (platform/file_system.h):
// whole byte runs at an offset, short only at the end of a file.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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

// A file's bytes held whole. Growing it for a read leaves the new bytes as
// they were: the read writes them once, instead of after a pass of zeros
// that would touch every page twice. Room once taken is kept for the next read.
struct FileBytes {
  std::unique_ptr<std::uint8_t[]> room;
  std::size_t length = 0;
  std::size_t capacity = 0;
  std::uint8_t* data() { return room.get(); }
  const std::uint8_t* data() const { return room.get(); }
  std::size_t size() const { return length; }
  std::uint8_t* begin() { return room.get(); }
  std::uint8_t* end() { return room.get() + length; }
  const std::uint8_t* begin() const { return room.get(); }
  const std::uint8_t* end() const { return room.get() + length; }
};
// `length` bytes: the ones kept, then new ones left as they are (for a read to fill).
void resizeForRead(FileBytes& b, std::size_t length);
// `length` bytes: the ones kept, then zeros.
void resizeZeroed(FileBytes& b, std::size_t length);
// The whole file into `into`, its room used again.
void readWholeFileInto(int fd, const std::string& path, FileBytes& into);
// The file's length in bytes.
std::size_t openFileSize(int fd, const std::string& path);

// What tells one state of a file from another without reading it: any write
// changes its length or its times, unless it falls in the same tick of the
// clock the file system stamps them by.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // nanoseconds since 1970, as the file system stamped them
  std::int64_t changed = 0;
  bool operator==(const FileIdentity&) const = default;
};
// Nothing when the system cannot tell.
std::optional<FileIdentity> fileIdentity(int fd);
// The clock file times are stamped by, in nanoseconds since 1970.
std::int64_t fileClockNow();
// How long after a file's last change a copy read then is sure to have been
// read after every change that bears the same times: a few ticks of the clock
// file times are stamped by.
std::int64_t changeSettlingTime(const FileIdentity& identity);
