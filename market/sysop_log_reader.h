#pragma once
// Reading the sysop log QXSMSG.dat back, for the sysop's log printer; the
// programs themselves only ever append to it.

#include <string>
#include <vector>

struct SysopLog {
  std::vector<std::string> lines;  // records 2 ... the count, trailing blanks removed
  std::string problem;             // empty, or what is wrong with the file
};

// Reads the log in `folder` without changing it. Throws Failure when the file
// cannot be opened.
SysopLog readSysopLog(const std::string& folder);

// A log line made safe for a terminal: every control character as "?", so a
// caller's name cannot move the sysop's cursor, and code page 437 as UTF-8.
std::string printableLogLine(const std::string& line);
