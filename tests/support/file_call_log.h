#pragma once
// A file seam for tests (platform/file_system.h): the system's calls do the
// work, and every call that changes what is on the disk, or waits for it to
// be there, is written down in order, so that what a power cut at any moment
// would have left can be built afterwards (tests/support/power_cut.h). It can
// also fail one write, as a full disk does.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

using LoggedBytes = std::vector<std::uint8_t>;

enum class FileCallKind : std::uint8_t {
  open,        // path, flags, fd (the descriptor made), created (no file was there)
  duplicate,   // fd -> fd2
  close,       // fd
  write,       // fd, offset, bytes
  truncate,    // fd, offset (the new length)
  sync,        // fd
  syncFolder,  // path
  rename,      // path -> path2
  unlink,      // path
  link,        // path (existing) -> path2
  makeFolder,  // path
};

struct FileCall {
  FileCallKind kind = FileCallKind::open;
  int fd = -1;
  int fd2 = -1;
  int flags = 0;
  bool created = false;
  std::string path;   // relative to the folder the program ran in, without "./"
  std::string path2;
  std::int64_t offset = 0;
  LoggedBytes bytes;
};

using FileCallLog = std::vector<FileCall>;

// In this process, from now on: the calls go into `log` (which must outlive
// the recording). `failWriteAt` k > 0: the k-th write fails as a full disk.
void startRecordingFileCalls(FileCallLog& log, int failWriteAt = 0);
// The same, each call appended to the file at `path` as it is made (for a
// program run by a test, whose log the test reads back when it has ended).
void startRecordingFileCallsTo(const std::string& path, int failWriteAt = 0);
// Back to the system's calls as they are.
void stopRecordingFileCalls();

FileCallLog readFileCallLog(const std::string& path);
