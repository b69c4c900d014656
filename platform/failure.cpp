/*
 * Turns a failed call's errno into the numeric code a Failure carries, and a code into the kind
 * callers branch on; throwErrnoFailure uses both, since the constructor it picks derives the kind
 * from the code.
 */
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
      // An errno outside the table, such as EIO, gives 0, which failureKindOf files as other; the
      // message still holds strerror's text.
      return 0;
  }
}

FailureKind failureKindOf(int code) {
  switch (code) {
    case kFailOverflow:
      return FailureKind::overflow;
    case kFailBadFileNumber:
    case kFailFileNotFound:
    case kFailBadFileMode:
    case kFailDeviceUnavailable:
    case kFailDiskFull:
    case kFailInputPastEnd:
    case kFailBadFileName:
    case kFailPermissionDenied:
      return FailureKind::inputOutput;
    default:
      return FailureKind::other;
  }
}

void throwErrnoFailure(int err, const std::string& what) {
  throw Failure(failureCodeForErrno(err), what + ": " + std::strerror(err));
}
