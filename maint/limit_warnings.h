#pragma once
// Warnings for the sysop when a file that only grows is near the last record
// its int16 count can name: the sysop log (log-ons are no longer logged once it
// is full) and the broker message file (a margin call finds no record left).

#include <string>
#include <vector>

// Warned about from this many lines or messages on (90 % of what the file takes).
constexpr int kSysopLogWarningLines = 29490;
constexpr int kBrokerMessageWarningCount = 29490;

// The warning lines for the market in the current directory; none when both
// files have room (or cannot be read: the run has reported that already).
std::vector<std::string> limitWarnings();
