#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>  // renameat2

#include "platform/failure.h"

namespace {

int openRetrying(const std::string& path, int flags, unsigned mode = 0) {
  int fd;
  do {
    fd = open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Opens `path` with `flags` and runs `sync` (fsync, syncfs) on it; throws Failure naming `named`.
void openAndSync(const std::string& path, int flags, const std::string& named, int (*sync)(int)) {
  const int fd = openRetrying(path, flags);
  if (fd < 0) throwErrnoFailure(errno, named);
  if (sync(fd) != 0) {
    const int err = errno;
    close(fd);
    throwErrnoFailure(err, named);
  }
  close(fd);
}

void syncFile(const std::string& path, const std::string& named) {
  openAndSync(path, O_RDONLY | O_NOFOLLOW, named, fsync);
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// The renames themselves last only once the folder is on the disk.
void syncFolder(const std::string& folder) {
  const int fd = openRetrying(folder, O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  (void)fsync(fd);  // some file systems refuse a folder's sync; the renames are made all the same
  close(fd);
}

// The temporary file of `path`, created and open for writing (see createTemporaryFor).
int openTemporaryFor(const std::string& path, const std::string& temporary, unsigned mode) {
  if (unlink(temporary.c_str()) != 0 && errno != ENOENT) throwErrnoFailure(errno, temporary);
  struct stat old{};
  const bool replacing = lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  const int fd = openRetrying(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
  if (fd < 0) throwErrnoFailure(errno, path);
  if (replacing) {
    (void)fchown(fd, static_cast<uid_t>(-1), old.st_gid);  // a group the owner is not in stays the owner's
    // The old file's permissions, but no more for other users than `mode` gives.
    (void)fchmod(fd, old.st_mode & (0770 | mode));
  }
  return fd;
}

}  // namespace

std::string temporaryNameFor(const std::string& path) { return path + ".qxnew"; }

std::string createTemporaryFor(const std::string& path, unsigned mode) {
  const std::string temporary = temporaryNameFor(path);
  close(openTemporaryFor(path, temporary, mode));
  return temporary;
}

namespace {

// Writes `content` to the open temporary file `fd` of `path` and closes it,
// synced when asked; on a failure removes it and throws Failure naming `path`.
void writeAndClose(int fd, const std::string& path, const std::string& temporary, const std::string& content,
                   bool synced) {
  auto fail = [&](int err) {
    close(fd);
    unlink(temporary.c_str());
    throwErrnoFailure(err, path);
  };
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    done += static_cast<std::size_t>(n);
  }
  if (synced && fsync(fd) != 0) fail(errno);
  if (close(fd) != 0) {
    const int err = errno;
    unlink(temporary.c_str());
    throwErrnoFailure(err, path);
  }
}

}  // namespace

void writeSpareFile(const std::string& path, const std::string& content, unsigned mode) {
  const std::string spare = temporaryNameFor(path);
  int fd = openRetrying(spare, O_WRONLY | O_NOFOLLOW);
  struct stat st{};
  // Only a plain file of its own is written over; a link (or a file linked
  // elsewhere too) is removed, never written through.
  if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1)) {
    close(fd);
    fd = -1;
    errno = ELOOP;
  }
  if (fd < 0 && errno != ENOENT) {
    if (unlink(spare.c_str()) != 0) throwErrnoFailure(errno, spare);
  }
  if (fd < 0) {
    fd = openRetrying(spare, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
    st.st_size = 0;
  }
  if (fd < 0) throwErrnoFailure(errno, path);
  // Only a longer old text needs cutting; the new one is written over it from the start.
  if (st.st_size > static_cast<off_t>(content.size()) && ftruncate(fd, static_cast<off_t>(content.size())) != 0) {
    const int err = errno;
    close(fd);
    unlink(spare.c_str());
    throwErrnoFailure(err, path);
  }
  writeAndClose(fd, path, spare, content, false);
}

void swapSpareIntoPlace(const std::string& path) {
  const std::string spare = temporaryNameFor(path);
  if (renameat2(AT_FDCWD, spare.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) return;
  // Nothing in place yet, or a file system that cannot exchange: the spare simply moves.
  if (rename(spare.c_str(), path.c_str()) != 0) throwErrnoFailure(errno, path);
}

void replaceFileWhole(const std::string& path, const std::string& content, unsigned mode) {
  const std::string temporary = temporaryNameFor(path);
  writeAndClose(openTemporaryFor(path, temporary, mode), path, temporary, content, true);
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    const int err = errno;
    unlink(temporary.c_str());
    throwErrnoFailure(err, path);
  }
  syncFolder(folderOf(path));
}

void syncFolderOf(const std::string& path) { syncFolder(folderOf(path)); }

void syncFileSystemOf(const std::string& folder) { openAndSync(folder, O_RDONLY | O_DIRECTORY, folder, syncfs); }

void syncTemporaryFiles(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) syncFile(temporaryNameFor(path), path);
}

bool putTemporaryFileInPlace(const std::string& path) {
  if (rename(temporaryNameFor(path).c_str(), path.c_str()) == 0) return true;
  if (errno == ENOENT) return false;
  throwErrnoFailure(errno, path);
}

void removeTemporaryFiles(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) unlink(temporaryNameFor(path).c_str());
}
