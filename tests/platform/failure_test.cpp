/*
 * Checks how errno values become failure codes; a full disk and a file over its size limit share
 * one.
 */
#include "platform/failure.h"

#include <cerrno>

#include <gtest/gtest.h>

namespace failure_test {

TEST(FailureCodes, ErrnoMapsToTrapCodes) {
  EXPECT_EQ(failureCodeForErrno(ENOENT), kFailFileNotFound);
  EXPECT_EQ(failureCodeForErrno(EACCES), kFailPermissionDenied);
  EXPECT_EQ(failureCodeForErrno(ENOSPC), kFailDiskFull);
  EXPECT_EQ(failureCodeForErrno(EFBIG), kFailDiskFull);
}

}  // namespace failure_test
