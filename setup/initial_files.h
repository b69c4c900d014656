#pragma once
// The six files besides QXSTOCKS.dat as a new market starts them: no traders,
// positions, options, broker messages or news, and a sysop log that says when
// the market was set up.

#include "platform/clock.h"

#include <string>

// Each writes the file at `path` (a temporary name setup later puts in place). Throw Failure.
void createTraderFile(const std::string& path);
void createOwnersFile(const std::string& path);
void createOptionsFile(const std::string& path);
void createSysopLog(const std::string& path, const ClockReading& now);
void createBrokerMessageFile(const std::string& path);
void createNewsFile(const std::string& path);
