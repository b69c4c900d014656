#include "platform/failure.h"

#include <cerrno>
#include <cstring>

int failureCodeForErrno(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return kFailFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return kFailPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // past the size the system allows a file: as full as a full disk
      return kFailDiskFull;
    case ENAMETOOLONG:
    case EINVAL:
      return kFailBadFileName;
    case EBADF:
      return kFailBadFileNumber;
    case ENOMEM:
      return kFailOutOfMemory;
    default:
      return 0;
  }
}

void throwErrnoFailure(int err, const std::string& what) {
  throw Failure(failureCodeForErrno(err), what + ": " + std::strerror(err));
}
