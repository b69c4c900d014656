#pragma once
// Broker messages to traders (QXPMSG.dat) and the sysop log (QXSMSG.dat).

#include <string>

#include "market/market_files.h"
#include "platform/clock.h"

// Stores `text` (cut to 74) as an unread message for trader record `trader`,
// in the first free record or a new one at the end.
void sendBrokerMessage(int trader, const std::string& text);
// Frees every message that has been shown (unread 0); texts stay in their records.
void packBrokerMessages();
// Frees every message of trader record `trader`.
void dropBrokerMessages(int trader);
// Appends "mm-dd at hh:mm - text" (cut to 72) to the sysop log when the market
// header's sysopLogSwitch is nonzero.
void appendLogLine(const MarketFiles& m, const std::string& text, const ClockReading& now);

// The message texts maintenance composes.
std::string marginCallText(const ClockReading& now, int callNumber, float amount);
std::string forcedSaleText(const ClockReading& now, int shares, const std::string& symbol, float price);
