#pragma once
// Broker messages to traders (QXPMSG.dat) and the sysop log (QXSMSG.dat).

#include <cstdint>
#include <string>
#include <vector>

#include "market/market.h"
#include "platform/clock.h"

// Stores `text` (cut to 74) as an unread message for trader record `trader`,
// in the first free record or a new one at the end.
void sendBrokerMessage(int trader, const std::string& text);
// Frees every message that has been shown (unread 0); texts stay in their records.
void packBrokerMessages();
// Frees every message of trader record `trader`.
void dropBrokerMessages(int trader);
// Frees every message of all the given trader records in one pass over the file.
void dropBrokerMessages(const std::vector<int>& traders);
// Appends "mm-dd at hh:mm - text" (cut to 72) to the sysop log when the market
// header's sysopLogSwitch is nonzero.
void appendLogLine(const Market& m, const std::string& text, const ClockReading& now);

// The message texts maintenance composes.
std::string marginCallText(const ClockReading& now, int callNumber, float amount);
std::string forcedSaleText(const ClockReading& now, int shares, const std::string& symbol, float price);

// The message file held open for many messages in a row (maintenance sends
// one per margin call). Each message lands where sendBrokerMessage would put
// it: nothing frees a record while the box is open, so the search for the
// first free record goes on from where the last one ended.
struct BrokerMailbox {
  RecordFile file;
  std::int16_t highestRecord = 1;
  std::vector<bool> inUse;   // element k: record k + 2
  int searchFrom = 2;
};
BrokerMailbox openBrokerMailbox();
void sendBrokerMessage(BrokerMailbox& box, int trader, const std::string& text);
void closeBrokerMailbox(BrokerMailbox& box);
