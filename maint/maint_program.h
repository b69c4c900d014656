#pragma once
// The QXMAINT run from its command line to its last line on the console.

#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/random.h"

inline constexpr const char* kMaintenanceVersion = "VK3.1";
// The exit status of a run that maintained the market but could not write its web pages.
inline constexpr int kWebPagesFailedStatus = 3;

// Where the run's console output goes, in the 16 text colours.
struct MaintConsole {
  std::function<void(int colour, const std::string& text)> print;
  std::function<void()> endLine;
  std::function<void()> clearScreen;
};

// Runs maintenance in the current directory; `args` are the command-line
// arguments after the program name. Returns the exit status: 0, or 1 when a
// data file is missing or damaged (nothing written then) or a step failed, or
// kWebPagesFailedStatus when only the web pages of QXMAINT_WEB_FOLDER failed.
int runMaintenance(const std::vector<std::string>& args, const MaintConsole& console,
                   const ClockReading& now, const RandomDraw& draw);
