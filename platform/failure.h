#pragma once
// The one exception type of the system: a failure with the numeric code the
// game door's error trap files it under (53 "File not found", 57 "Comm Port
// I/O Error", ...). Maintenance and setup report it and exit.

#include <stdexcept>
#include <string>

constexpr int kFailReturnWithoutGosub = 3;
constexpr int kFailOutOfData = 4;
constexpr int kFailIllegalFunctionCall = 5;
constexpr int kFailOverflow = 6;
constexpr int kFailOutOfMemory = 7;
constexpr int kFailDivisionByZero = 11;
constexpr int kFailBadFileNumber = 52;
constexpr int kFailFileNotFound = 53;
constexpr int kFailBadFileMode = 54;
constexpr int kFailDeviceUnavailable = 57;  // "Comm Port I/O Error"
constexpr int kFailDiskFull = 61;           // no name of its own: "Unspecified error"
constexpr int kFailInputPastEnd = 62;       // reading past the end of a text file
constexpr int kFailBadFileName = 64;
constexpr int kFailPermissionDenied = 70;

// What went wrong, for the programs that answer some failures themselves
// (a market not set up, or damaged, is told to the caller, not trapped).
enum class FailureKind { other, notSetUp, damaged, inputOutput, overflow };

// The kind a bare code stands for.
FailureKind failureKindOf(int code);

struct Failure : std::runtime_error {
  int code;
  int location;
  FailureKind kind;
  Failure(int failureCode, const std::string& what, int where = 0)
      : std::runtime_error(what), code(failureCode), location(where), kind(failureKindOf(failureCode)) {}
  Failure(FailureKind failureKind, int failureCode, const std::string& what)
      : std::runtime_error(what), code(failureCode), location(0), kind(failureKind) {}
};

[[noreturn]] inline void throwFailure(int code, const std::string& what, int location = 0) {
  throw Failure(code, what, location);
}

// The failure code for a failed system call's errno (ENOENT -> 53, EACCES -> 70,
// ENOSPC -> 61, EIO on a line -> 57 is the caller's business).
int failureCodeForErrno(int err);

// Throws the Failure for errno `err`, naming `what` (a file name, an operation).
[[noreturn]] void throwErrnoFailure(int err, const std::string& what);
