#include "editor/editor_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "market/market.h"

namespace {

// Descriptors of this process open on the market's lock file.
std::vector<int> lockFileDescriptors() {
  std::vector<int> found;
  struct stat lockFile {};
  if (stat(findFileIgnoringCase(kMarketLockFileName).c_str(), &lockFile) != 0) return found;
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return found;
  const int own = dirfd(dir);
  while (dirent* entry = readdir(dir)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0' || fd == own) continue;
    struct stat st {};
    if (fstat(static_cast<int>(fd), &st) == 0 && st.st_dev == lockFile.st_dev && st.st_ino == lockFile.st_ino) {
      found.push_back(static_cast<int>(fd));
    }
  }
  closedir(dir);
  return found;
}

}  // namespace

std::optional<MarketLock> takeEditorMarketLock() {
  for (int fd : lockFileDescriptors()) {
    // On the descriptor that holds the door's call lock this succeeds at once; on
    // any other it takes a call's place only if maintenance or setup is not on.
    if (flock(fd, LOCK_SH | LOCK_NB) != 0) continue;
    const int flags = fcntl(fd, F_GETFD);
    if (flags >= 0) fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    return MarketLock{fd};
  }
  return tryLockCall();
}
