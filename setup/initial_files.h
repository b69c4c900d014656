#pragma once
// The six files besides QXSTOCKS.dat as a new market starts them: no traders,
// positions, options, broker messages or news, and a sysop log that says when
// the market was set up.

#include "platform/clock.h"

void createTraderFile();
void createOwnersFile();
void createOptionsFile();
void createSysopLog(const ClockReading& now);
void createBrokerMessageFile();
void createNewsFile();
