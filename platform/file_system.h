#pragma once
// The file calls of the market's store (its record files, journal, switch
// marker and files replaced whole) go through this one table, so that a test
// can stand between the programs and the disk: record every call, fail one,
// or build what a power cut at any sync would have left. The programs use the
// system's calls as they are (`systemFileCalls`).
//
// Each call has the system call's shape: -1 with errno set on failure. The
// helpers below the table retry interrupted calls and turn failures into
// Failure; the store uses those.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct FileCalls {
  int (*open)(const char* path, int flags, unsigned mode);
  int (*duplicate)(int fd);  // close-on-exec
  int (*close)(int fd);
  ssize_t (*readAt)(int fd, void* into, std::size_t length, off_t offset);
  ssize_t (*writeAt)(int fd, const void* from, std::size_t length, off_t offset);
  int (*truncate)(int fd, off_t length);
  int (*sync)(int fd);                  // the file's data (and its length) on the disk
  int (*syncFolder)(const char* folder);  // the folder's entries on the disk
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
  int (*link)(const char* existing, const char* added);
  int (*makeFolder)(const char* path, unsigned mode);
  // The entry names of a folder ("." and ".." left out); -1 when it cannot be read.
  int (*list)(const char* folder, std::vector<std::string>& names);
};

const FileCalls& systemFileCalls();
// The table in use; the system's unless a test put another in.
const FileCalls& fileCalls();
// For tests: `calls` from now on (a table that lives as long as it is in use).
void useFileCalls(const FileCalls& calls);

// The folder part of `path`: "." for a plain name.
std::string folderOf(const std::string& path);

// The helpers. Each throws Failure naming `path` (61 for a full disk).
int openFile(const std::string& path, int flags, unsigned mode = 0);
// A second descriptor of an open file, closed on exec.
int duplicateFile(int fd, const std::string& path);
void closeFile(int fd);
// Up to `length` bytes at `offset`; fewer only where the file ends.
std::size_t readFileAt(int fd, std::uint8_t* into, std::size_t length, off_t offset, const std::string& path);
// All `length` bytes at `offset`.
void writeFileAt(int fd, const std::uint8_t* from, std::size_t length, off_t offset, const std::string& path);
void truncateFile(int fd, off_t length, const std::string& path);
// The one way the store waits for a file's bytes to be on the disk.
void syncFile(int fd, const std::string& path);
// Waits until the folder's entries (a file made, renamed, linked or removed)
// are on the disk. A folder that cannot be opened, or refuses a sync (some
// file systems do), is left as it is: its entries are made all the same.
void syncFolder(const std::string& folder);
void renameFile(const std::string& from, const std::string& to);
// False when there was nothing to remove.
bool removeFile(const std::string& path);
std::vector<std::string> listFolder(const std::string& folder);
