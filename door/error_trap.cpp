/*
 * Turns a failure into a report and the end of the call. failureCodeOf reduces a C++ exception to
 * a numeric code, which failureText and errorLogLines put into words. trapFailure then tells the
 * console, appends to the log and runs the farewell, in that order. The session's inErrorTrap flag
 * marks that this has begun, so a further failure ends the call without a second round.
 */
#include "door/error_trap.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

#include "door/call_end.h"
#include "door/door_platform.h"
#include "door/local_screen.h"
#include "door/number_text.h"
#include "platform/failure.h"
#include "platform/file_names.h"
#include "platform/terminal_output.h"

namespace {

constexpr int kTrappedExitStatus = 1;

void appendToErrorLog(const std::string& text) {
  std::string path = findPathIgnoringCase(kErrorLogName);
  // Never through a link: a link put there must not let the door append to another file.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) throwErrnoFailure(errno, path);
  if (!writeWhole(fd, text)) {
    // Saved before close, which may set errno itself and hide why the write failed.
    int err = errno;
    ::close(fd);
    throwErrnoFailure(err, path);
  }
  // Some file systems report a failed write only on close, so its result counts as well.
  if (::close(fd) != 0) throwErrnoFailure(errno, path);
}

}  // namespace

std::string failureText(int code) {
  switch (code) {
    case kFailReturnWithoutGosub: return "Return w/o Gosub";
    case kFailOutOfData: return "Out of Data";
    case kFailIllegalFunctionCall: return "Illegal Function Call";
    case kFailOverflow: return "Overflow";
    case kFailOutOfMemory: return "Out of Memory";
    case kFailDivisionByZero: return "Division by Zero";
    case kFailBadFileNumber: return "Bad File Name or Number";
    case kFailFileNotFound: return "File not found";
    case kFailBadFileMode: return "Bad file mode";
    case kFailDeviceUnavailable: return "Comm Port I/O Error";
    case kFailBadFileName: return "Bad file name specified";
    case kFailPermissionDenied: return "Permission denied";
    default: return "Unspecified error";
  }
}

int failureCodeOf(const std::exception& e) {
  if (const auto* f = dynamic_cast<const Failure*>(&e)) return f->code;
  if (dynamic_cast<const std::bad_alloc*>(&e)) return kFailOutOfMemory;
  if (const auto* system = dynamic_cast<const std::system_error*>(&e)) {
    // Only these two categories hold errno values. A number from another category would be misread
    // as one, so it gives 0, which failureText words as "Unspecified error".
    return system->code().category() == std::generic_category() || system->code().category() == std::system_category()
               ? failureCodeForErrno(system->code().value())
               : 0;
  }
  // These three derive from runtime_error, not logic_error, so the test below would not catch
  // them.
  if (dynamic_cast<const std::overflow_error*>(&e) || dynamic_cast<const std::underflow_error*>(&e) ||
      dynamic_cast<const std::range_error*>(&e)) {
    return kFailOverflow;
  }
  if (dynamic_cast<const std::logic_error*>(&e)) return kFailIllegalFunctionCall;  // out_of_range, invalid_argument ...
  return 0;
}

std::pair<std::string, std::string> errorLogLines(const DoorSession& s, int code, int location, const ClockReading& when) {
  return {s.programName + " --> " + failureText(code),
          "  Error" + numberText(static_cast<float>(code)) + " At Line" + numberText(static_cast<float>(location)) + " On " +
              fullDateText(when) + " At " + clockText(when)};
}

void trapFailure(DoorSession& s, int code, int location, const std::string& detail) {
  s.exitStatus = kTrappedExitStatus;
  // Reached when the farewell or the reporting below fails and the trap is entered again. The flag
  // is not cleared in this function, so the second entry goes straight to the end of the call.
  if (s.inErrorTrap) endCall(s);
  s.inErrorTrap = true;
  try {
    // The console hears of the failure first, so that a log that cannot be
    // written (a full disk, a read-only folder) does not hide it.
    consoleOnlyLine(s, failureText(code));
    consoleOnlyLine(s, "Please notify SYSOP: Pgm failure in " + s.programName);
    consoleOnlyLine(s, "Error" + numberText(static_cast<float>(code)) + " in line" + numberText(static_cast<float>(location)));
    if (!detail.empty()) consoleOnlyLine(s, detail);  // which file, and what the system said
    auto [first, second] = errorLogLines(s, code, location, doorClock(s));
    // Has a try of its own so that a failed log write does not skip the farewell.
    try {
      appendToErrorLog(first + "\r\n" + second + "\r\n");
    } catch (const std::exception& e) {
      consoleOnlyLine(s, std::string("The error log could not be written: ") + e.what());
    }
    runFarewell(s);
  } catch (const CallEnded&) {
    // CallEnded is how the call ends, not a failure. It needs this handler ahead of the catch-all,
    // which would otherwise take it for a failure inside the trap.
    throw;
  } catch (...) {
    endCall(s);  // a failure inside the trap ends the call at once
  }
}
