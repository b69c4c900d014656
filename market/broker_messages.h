#pragma once
// Broker messages to traders (QXPMSG.dat) and the sysop log (QXSMSG.dat).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "market/market.h"
#include "platform/clock.h"

// The last record number the int16 count in record 1 of the message file
// or the sysop log can name: neither file grows past it.
constexpr int kHighestRecordNumber = 32767;

// The last record in use of the open message file `f`, from the count in its
// record 1; a damaged count below 1 is read as 1, so that no message ever goes
// into record 1. Throws Failure when the file has no record 1.
std::int16_t brokerMessageCount(const RecordFile& f);

// Stores `text` (cut to 74) as an unread message for trader record `trader`,
// in the first free record or a new one at the end.
void sendBrokerMessage(int trader, const std::string& text);
// Frees every message that has been shown (unread 0); texts stay in their records.
void packBrokerMessages();
// Frees every message of trader record `trader`.
void dropBrokerMessages(int trader);
// Frees every message of all the given trader records in one pass over the file.
void dropBrokerMessages(const std::vector<int>& traders);
// Marks every message of trader record `trader` shown, in one transaction, and
// returns their texts in record order. A missing message file, or one without
// its record 1, holds none.
std::vector<std::string> markBrokerMessagesShown(int trader);
// The messages whose trader is not 0, with their record numbers, in record
// order; a file without its record 1 holds none.
std::vector<std::pair<int, BrokerMessage>> brokerMessagesInUse();

// Appends sysopLogLine(now, text) to the sysop log when the market header's
// sysopLogSwitch is nonzero.
void appendLogLine(const Market& m, const std::string& text, const ClockReading& now);
// A line of the sysop log: "mm-dd at hh:mm - text", stored cut to 72.
std::string sysopLogLine(const ClockReading& now, const std::string& text);
// The number of the sysop log's last line, from its record 1 (1 when it holds
// none); a damaged count below 1 is read as 1. Throws Failure when the file
// has no record 1.
int sysopLogCount(const RecordFile& f);
// The line a sysop log starts with, in record 2: 60 asterisks.
std::string sysopLogFirstLine();
// Writes the sysop log into `f` as it starts: record 2 its first line, then
// `lines`, and the count naming the last of them. Clearing a log does it
// (records after the count are no longer lines).
void writeSysopLog(const RecordFile& f, const std::vector<std::string>& lines = {});
// Clears the sysop log in the current directory, one change.
void clearSysopLog();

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
