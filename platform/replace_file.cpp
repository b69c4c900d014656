/*
 * Puts new file contents in place by writing them under a neighbouring temporary name and
 * renaming. A FileReplacement goes through startReplacement, appendToReplacement and
 * finishReplacement, which replaceFileWhole runs in one go. Batches keep the steps apart:
 * temporaries are synced together and then put in place, or spares are written, synced by
 * syncFileSystemOf and swapped. These routes share the name from temporaryNameFor, so one path can
 * have only one of them under way at a time.
 */
#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>  // renameat2

#include "platform/failure.h"
#include "platform/file_system.h"

namespace {

int openRetrying(const std::string& path, int flags, unsigned mode = 0) {
  int fd;
  do {
    fd = fileCalls().open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

std::string temporaryNameFor(const std::string& path) { return path + ".qxnew"; }

std::string createTemporaryFor(const std::string& path, unsigned mode) {
  const std::string temporary = temporaryNameFor(path);
  if (fileCalls().unlink(temporary.c_str()) != 0 && errno != ENOENT) throwErrnoFailure(errno, temporary);
  struct stat old{};
  // lstat looks at the name itself, so a link in the file's place does not count and its target's
  // group and permissions are not taken over.
  const bool replacing = lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  const int fd = openRetrying(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
  if (fd < 0) throwErrnoFailure(errno, path);
  // fchmod is not cut by the umask, as the mode given to open is. With `mode` 0600 an old 0666
  // becomes 0666 & 0770 = 0660.
  if (replacing) {
    (void)fchown(fd, static_cast<uid_t>(-1), old.st_gid);  // a group the owner is not in stays the owner's
    // The old file's permissions, but no more for other users than `mode` gives.
    (void)fchmod(fd, old.st_mode & (0770 | mode));
  }
  closeFile(fd);
  return temporary;
}

void replaceFileWhole(const std::string& path, const std::string& content, unsigned mode) {
  FileReplacement r = startReplacement(path, mode);
  appendToReplacement(r, content);
  finishReplacement(r);
}

FileReplacement::FileReplacement(FileReplacement&& other) noexcept
    : path(std::move(other.path)), temporary(std::move(other.temporary)), fd(other.fd), written(other.written) {
  // A nonempty `temporary` is what tells the destructor to clean up, so the moved-from object must
  // give it up or it would delete the new owner's file.
  other.fd = -1;
  other.temporary.clear();
}

FileReplacement::~FileReplacement() {
  if (temporary.empty()) return;
  closeFile(fd);
  (void)fileCalls().unlink(temporary.c_str());
}

FileReplacement startReplacement(const std::string& path, unsigned mode) {
  FileReplacement r;
  r.path = path;
  r.temporary = createTemporaryFor(path, mode);
  r.fd = openRetrying(r.temporary, O_WRONLY | O_NOFOLLOW);
  if (r.fd < 0) throwErrnoFailure(errno, path);
  return r;
}

void appendToReplacement(FileReplacement& r, std::string_view bytes) {
  writeFileAt(r.fd, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), r.written, r.path);
  r.written += static_cast<off_t>(bytes.size());
}

void finishReplacement(FileReplacement& r) {
  // The data must reach the disk before the rename, or a power cut could leave the name on an
  // incomplete file.
  syncFile(r.fd, r.path);
  closeFile(r.fd);
  r.fd = -1;
  if (fileCalls().rename(r.temporary.c_str(), r.path.c_str()) != 0) throwErrnoFailure(errno, r.path);
  r.temporary.clear();
  // The rename lasts only once the folder is on the disk.
  syncFolder(folderOf(r.path));
}

void syncTemporaryFiles(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    const int fd = openRetrying(temporaryNameFor(path), O_RDONLY | O_NOFOLLOW);
    if (fd < 0) throwErrnoFailure(errno, path);
    try {
      syncFile(fd, path);
    } catch (...) {
      closeFile(fd);
      throw;
    }
    closeFile(fd);
  }
}

bool putTemporaryFileInPlace(const std::string& path) {
  if (fileCalls().rename(temporaryNameFor(path).c_str(), path.c_str()) == 0) return true;
  if (errno == ENOENT) return false;
  throwErrnoFailure(errno, path);
}

void removeTemporaryFiles(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) (void)fileCalls().unlink(temporaryNameFor(path).c_str());
}

void writeSpareFile(const std::string& path, const std::string& content, unsigned mode) {
  const std::string spare = temporaryNameFor(path);
  int fd = openRetrying(spare, O_WRONLY | O_NOFOLLOW);
  struct stat st{};
  // Only a plain file of its own is written over; a link (or a file linked
  // elsewhere too) is removed, never written through.
  if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1)) {
    closeFile(fd);
    fd = -1;
    // Stands in for the error that opening a link gives under O_NOFOLLOW, so the test below sees
    // something other than ENOENT and unlinks the rejected spare.
    errno = ELOOP;
  }
  if (fd < 0 && errno != ENOENT && fileCalls().unlink(spare.c_str()) != 0) throwErrnoFailure(errno, spare);
  if (fd < 0) {
    fd = openRetrying(spare, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
    st.st_size = 0;
  }
  if (fd < 0) throwErrnoFailure(errno, path);
  try {
    // The spare was opened without O_TRUNC, so its blocks are kept. If it held 900 bytes and the
    // new text has 700, those are overwritten and the file is cut to 700; an old 500 just grows.
    writeFileAt(fd, reinterpret_cast<const std::uint8_t*>(content.data()), content.size(), 0, path);
    // Only a longer old text needs cutting; the new one is written over it from the start.
    if (st.st_size > static_cast<off_t>(content.size())) truncateFile(fd, static_cast<off_t>(content.size()), path);
    closeFile(fd);
  } catch (...) {
    closeFile(fd);
    (void)fileCalls().unlink(spare.c_str());
    throw;
  }
}

void swapSpareIntoPlace(const std::string& path) {
  const std::string spare = temporaryNameFor(path);
  // Any failure falls through to the plain move; after it no spare is left, and the next
  // writeSpareFile creates one.
  if (renameat2(AT_FDCWD, spare.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) return;
  // Nothing in place yet, or a file system that cannot exchange: the spare simply moves.
  renameFile(spare, path);
}

void syncFileSystemOf(const std::string& folder) {
  const int fd = openRetrying(folder, O_RDONLY | O_DIRECTORY);
  if (fd < 0) throwErrnoFailure(errno, folder);
  if (syncfs(fd) != 0) {
    // Closing may change errno, so it is kept first.
    const int err = errno;
    closeFile(fd);
    throwErrnoFailure(err, folder);
  }
  closeFile(fd);
}
