#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/failure.h"

namespace {

int openRetrying(const std::string& path, int flags, unsigned mode = 0) {
  int fd;
  do {
    fd = open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

void syncFile(const std::string& path, const std::string& named) {
  const int fd = openRetrying(path, O_RDONLY | O_NOFOLLOW);
  if (fd < 0) throwErrnoFailure(errno, named);
  if (fsync(fd) != 0) {
    const int err = errno;
    close(fd);
    throwErrnoFailure(err, named);
  }
  close(fd);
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

}  // namespace

std::string temporaryNameFor(const std::string& path) { return path + ".qxnew"; }

std::string createTemporaryFor(const std::string& path, unsigned mode) {
  const std::string temporary = temporaryNameFor(path);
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
  close(fd);
  return temporary;
}

void writeTemporaryFile(const std::string& path, const std::string& content, unsigned mode) {
  const std::string temporary = createTemporaryFor(path, mode);
  const int fd = openRetrying(temporary, O_WRONLY | O_NOFOLLOW);
  auto fail = [&](int err) {
    if (fd >= 0) close(fd);
    unlink(temporary.c_str());
    throwErrnoFailure(err, path);
  };
  if (fd < 0) fail(errno);
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    done += static_cast<std::size_t>(n);
  }
  if (fsync(fd) != 0) fail(errno);
  if (close(fd) != 0) {
    const int err = errno;
    unlink(temporary.c_str());
    throwErrnoFailure(err, path);
  }
}

void replaceFileWhole(const std::string& path, const std::string& content, unsigned mode) {
  writeTemporaryFile(path, content, mode);
  const std::string temporary = temporaryNameFor(path);
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    const int err = errno;
    unlink(temporary.c_str());
    throwErrnoFailure(err, path);
  }
  syncFolder(folderOf(path));
}

void syncFolderOf(const std::string& path) { syncFolder(folderOf(path)); }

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
