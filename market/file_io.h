#pragma once
// The one read loop and the one write loop of the data files: whole byte
// runs at an offset, retried after signals, short only at the end of a file.

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "market/records.h"

// A descriptor that closes itself.
struct OpenFd {
  int fd = -1;
  explicit OpenFd(int opened) : fd(opened) {}
  OpenFd(const OpenFd&) = delete;
  OpenFd& operator=(const OpenFd&) = delete;
  ~OpenFd();
};

// Up to `length` bytes at `offset`; fewer only where the file ends. Throws Failure.
std::size_t readBytesAt(int fd, std::uint8_t* into, std::size_t length, off_t offset, const std::string& path);
// All `length` bytes at `offset`. Throws Failure (61 for a full disk).
void writeBytesAt(int fd, const std::uint8_t* from, std::size_t length, off_t offset, const std::string& path);
// The first `size` bytes of the file, or fewer where it ends.
Bytes readFileBytes(int fd, std::size_t size, const std::string& path);
// Waits until the file's data are on the disk. Throws Failure.
void syncFile(int fd, const std::string& path);
// Waits until the folder's entries (a file made, renamed or removed) are on the disk.
void syncFolder(const std::string& folder);
