// Linked into the test builds of the programs (QXJORVO-recorded and the
// others, tests/CMakeLists.txt), never into the programs themselves: with
// QX_TEST_FILE_CALL_LOG naming a file, the program's file calls are written
// there from its start, for the test to build every power cut from; with
// QX_TEST_FAIL_WRITE=k its k-th write fails as on a full disk.

#include <cstdlib>

#include "tests/support/file_call_log.h"

namespace {

struct StartRecording {
  StartRecording() {
    const char* log = std::getenv("QX_TEST_FILE_CALL_LOG");
    const char* fail = std::getenv("QX_TEST_FAIL_WRITE");
    const int failAt = fail ? std::atoi(fail) : 0;
    if (log && *log) {
      startRecordingFileCallsTo(log, failAt);
    } else if (failAt > 0) {
      startRecordingFileCallsTo("/dev/null", failAt);
    }
  }
};

const StartRecording start;

}  // namespace
