/*
 * The helpers reach the disk through the table `current` points at, so useFileCalls redirects them
 * all at once. They turn the -1 and errno of a table call into a Failure naming the path, except
 * where a failure is deliberately absorbed, as in closeFile, syncFolder and listFolder. Reads and
 * writes carry their own offsets, so they neither use nor move the descriptor's file position.
 */
#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/failure.h"

namespace {

int systemOpen(const char* path, int flags, unsigned mode) { return ::open(path, flags, mode); }
int systemDuplicate(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }
int systemClose(int fd) { return ::close(fd); }
ssize_t systemReadAt(int fd, void* into, std::size_t length, off_t offset) { return ::pread(fd, into, length, offset); }
ssize_t systemWriteAt(int fd, const void* from, std::size_t length, off_t offset) {
  return ::pwrite(fd, from, length, offset);
}
int systemTruncate(int fd, off_t length) { return ::ftruncate(fd, length); }
int systemSync(int fd) { return ::fdatasync(fd); }
int systemSyncFolder(const char* folder) {
  const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  const int rc = ::fsync(fd);
  // close may overwrite errno, so fsync's value is kept across it for the caller.
  const int err = errno;
  ::close(fd);
  errno = err;
  return rc;
}
int systemRename(const char* from, const char* to) { return ::rename(from, to); }
int systemUnlink(const char* path) { return ::unlink(path); }
int systemLink(const char* existing, const char* added) { return ::link(existing, added); }
int systemMakeFolder(const char* path, unsigned mode) { return ::mkdir(path, mode); }
int systemList(const char* folder, std::vector<std::string>& names) {
  DIR* dir = ::opendir(folder);
  if (dir == nullptr) return -1;
  while (dirent* entry = ::readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) names.push_back(entry->d_name);
  }
  ::closedir(dir);
  return 0;
}

const FileCalls kSystemCalls{systemOpen,   systemDuplicate,  systemClose,  systemReadAt, systemWriteAt,
                             systemTruncate, systemSync,     systemSyncFolder, systemRename, systemUnlink,
                             systemLink,   systemMakeFolder, systemList};

// One pointer for the whole process, not owned and not locked: swap tables while no other thread
// is making file calls.
const FileCalls* current = &kSystemCalls;

}  // namespace

const FileCalls& systemFileCalls() { return kSystemCalls; }
const FileCalls& fileCalls() { return *current; }
void useFileCalls(const FileCalls& calls) { current = &calls; }

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // "a/b" gives "a"; "/a" gives "/", since cutting at slash 0 would leave an empty name.
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

int openFile(const std::string& path, int flags, unsigned mode) {
  int fd;
  do {
    // O_CLOEXEC is added whatever the caller passes, so a program started later does not inherit
    // the descriptor.
    fd = current->open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throwErrnoFailure(errno, path);
  return fd;
}

int duplicateFile(int fd, const std::string& path) {
  const int copy = current->duplicate(fd);
  if (copy < 0) throwErrnoFailure(errno, path);
  return copy;
}

void closeFile(int fd) {
  // A negative descriptor is skipped, so a caller may close one that was never opened.
  if (fd >= 0) (void)current->close(fd);  // nothing of the data depends on close: every write is synced
}

std::size_t readFileAt(int fd, std::uint8_t* into, std::size_t length, off_t offset, const std::string& path) {
  std::size_t done = 0;
  while (done < length) {
    // A short read goes on where it stopped: for 100 bytes at 500, getting 60 makes the next call
    // ask for 40 at 560.
    const ssize_t got = current->readAt(fd, into + done, length - done, offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throwErrnoFailure(errno, path);
    // End of file is no failure; the short count tells the caller.
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

void writeFileAt(int fd, const std::uint8_t* from, std::size_t length, off_t offset, const std::string& path) {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t put = current->writeAt(fd, from + done, length - done, offset + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) throwErrnoFailure(errno, path);
    // A write of nothing sets no errno, and trying again could loop for ever, so it is reported as
    // a full disk.
    if (put == 0) throwErrnoFailure(ENOSPC, path);
    done += static_cast<std::size_t>(put);
  }
}

void truncateFile(int fd, off_t length, const std::string& path) {
  int rc;
  do {
    rc = current->truncate(fd, length);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) throwErrnoFailure(errno, path);
}

void syncFile(int fd, const std::string& path) {
  int rc;
  do {
    rc = current->sync(fd);
  } while (rc != 0 && errno == EINTR);
  // EINVAL: a file that cannot be synced (a pipe, some special files) has nothing to wait for.
  if (rc != 0 && errno != EINVAL) throwErrnoFailure(errno, path);
}

void syncFolder(const std::string& folder) { (void)current->syncFolder(folder.c_str()); }

void renameFile(const std::string& from, const std::string& to) {
  // The Failure names the target, not the source, even when it is the source that is absent.
  if (current->rename(from.c_str(), to.c_str()) != 0) throwErrnoFailure(errno, to);
}

bool removeFile(const std::string& path) {
  if (current->unlink(path.c_str()) == 0) return true;
  // An absent file is an ordinary answer, so removing twice does no harm; other errors throw.
  if (errno == ENOENT) return false;
  throwErrnoFailure(errno, path);
}

std::vector<std::string> listFolder(const std::string& folder) {
  std::vector<std::string> names;
  // Names collected before a failure are dropped, so an unreadable folder looks the same as an
  // empty one. The order is whatever the table's call gives, unsorted.
  if (current->list(folder.c_str(), names) != 0) names.clear();
  return names;
}
