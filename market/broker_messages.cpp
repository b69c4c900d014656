/*
 * Keeps two files of numbered records whose record 1 holds a count: messages to traders, and the
 * sysop log. A message record is free when its trader is 0, so sending reuses gaps before the file
 * grows, and freeing only clears fields. The log has no gaps: lines go on at the end until it is
 * written afresh. Changes to the files run inside changeMarketFiles, except through a
 * BrokerMailbox or writeSysopLog, where that is left to the caller. The texts of margin messages
 * are composed at the end.
 */
#include "market/broker_messages.h"

#include <cmath>
#include <unordered_set>

#include "door/number_text.h"
#include "market/market_transaction.h"
#include "market/record_block.h"
#include "platform/failure.h"

namespace {

RecordFile openMessageFile() {
  return openRecordFile(kBrokerMessagesFileName, kBrokerMessageRecordLength, OpenMode::existing);
}

RecordFile openSysopLog() { return openRecordFile(kSysopLogFileName, kLogLineRecordLength, OpenMode::existing); }

// A missing message file holds no messages; it is neither created nor given a record 1 here.
std::optional<RecordFile> openMessageFileIfThere() {
  try {
    return openMessageFile();
  } catch (const Failure& f) {
    if (f.code == kFailFileNotFound) return std::nullopt;
    throw;
  }
}

// Records 2 ... highest; records missing at the end of a short file read as free.
std::vector<BrokerMessage> readMessages(const RecordFile& f, std::int16_t highest) {
  // Element k is record k + 2 throughout this file. `highest` must be at least 1, which
  // brokerMessageCount sees to; at 1 the result is empty.
  std::vector<BrokerMessage> messages;
  for (const Bytes& b : readRecordRange(f, 2, highest)) messages.push_back(decodeBrokerMessage(b));
  messages.resize(static_cast<std::size_t>(highest - 1));
  return messages;
}

// The file's messages for a reader: a file without its record 1 holds none.
std::vector<BrokerMessage> messagesIn(const RecordFile& f) {
  return readRecordBytes(f, 1) ? readMessages(f, brokerMessageCount(f)) : std::vector<BrokerMessage>{};
}

// Text of a number without its first character (the blank, or the minus sign).
std::string unsignedText(float value) { return numberText(value).substr(1); }

}  // namespace

std::int16_t brokerMessageCount(const RecordFile& f) {
  const std::optional<Bytes> header = readRecordBytes(f, 1);
  if (!header) throwFailure(kFailInputPastEnd, f.path + ": no header record");
  const std::int16_t count = decodeCountHeader(*header).highestRecord;
  return count < 1 ? std::int16_t{1} : count;
}

// Reads the whole file once and keeps only which records are taken. From then on the box's copy
// stands for the file, so nothing else may add or free messages while it is open.
BrokerMailbox openBrokerMailbox() {
  BrokerMailbox box;
  box.file = openMessageFile();
  box.highestRecord = brokerMessageCount(box.file);
  for (const BrokerMessage& msg : readMessages(box.file, box.highestRecord)) {
    box.inUse.push_back(msg.trader != 0);
  }
  return box;
}

// With records 2 and 4 taken and highestRecord 4, the first message goes to record 3 and
// searchFrom becomes 4. The next finds no gap, goes to record 5 and raises highestRecord to 5.
// This overload starts no transaction of its own.
void sendBrokerMessage(BrokerMailbox& box, int trader, const std::string& text) {
  int target = box.highestRecord + 1;
  for (int r = box.searchFrom; r <= box.highestRecord; ++r) {
    if (!box.inUse[static_cast<std::size_t>(r - 2)]) {
      target = r;
      break;
    }
  }
  // Checked before anything is written, so a full file and the box are left as they were.
  if (target > kHighestRecordNumber) {
    throwFailure(kFailOverflow, box.file.path + ": no record left for another message");
  }
  BrokerMessage msg;
  msg.trader = static_cast<std::int16_t>(trader);
  msg.unread = 1;
  msg.text = padText(text, kMessageTextLength);
  writeRecordBytes(box.file, target, encodeBrokerMessage(msg));
  // A new last record needs the count in record 1 raised too, or readers would stop short of it. A
  // reused record is already within the count.
  if (target == box.highestRecord + 1) {
    box.highestRecord = static_cast<std::int16_t>(target);
    box.inUse.push_back(true);
    writeCountHeader(box.file, box.highestRecord);
  } else {
    box.inUse[static_cast<std::size_t>(target - 2)] = true;
  }
  // Every record below this is now known to be taken, so a run of messages walks the file once in
  // all. After an append it lies past the end, and the next call appends straight away.
  box.searchFrom = target + 1;
}

void closeBrokerMailbox(BrokerMailbox& box) { closeRecordFile(box.file); }

void sendBrokerMessage(int trader, const std::string& text) {
  changeMarketFiles([&] {
    BrokerMailbox box = openBrokerMailbox();
    sendBrokerMessage(box, trader, text);
  });
}

namespace {

// Frees every message `shouldFree` picks, writing only records that change.
template <typename Pick>
void freeMessages(Pick shouldFree) {
  // Reading, choosing and writing back share one transaction, so the records picked are still the
  // ones read when they are written.
  changeMarketFiles([&] {
    RecordFile f = openMessageFile();
    const std::int16_t highest = brokerMessageCount(f);
    std::vector<BrokerMessage> messages = readMessages(f, highest);
    for (std::size_t k = 0; k < messages.size(); ++k) {
      BrokerMessage& msg = messages[k];
      // Free records are passed over first, so the picking function only sees messages that belong
      // to a trader.
      if (msg.trader == 0 || !shouldFree(msg)) continue;
      msg.trader = 0;
      msg.unread = 0;
      writeRecordBytes(f, static_cast<int>(k) + 2, encodeBrokerMessage(msg));
    }
  });
}

}  // namespace

void packBrokerMessages() {
  freeMessages([](const BrokerMessage& msg) { return msg.unread == 0; });
}

void dropBrokerMessages(const std::vector<int>& traders) {
  // With no traders to drop, the message file is not even opened, so its absence does not matter
  // here.
  if (traders.empty()) return;
  const std::unordered_set<int> dropped(traders.begin(), traders.end());
  freeMessages([&](const BrokerMessage& msg) { return dropped.count(msg.trader) != 0; });
}

void dropBrokerMessages(int trader) { dropBrokerMessages(std::vector<int>{trader}); }

// The trader must not be 0, since that would match the free records.
std::vector<std::string> markBrokerMessagesShown(int trader) {
  std::vector<std::string> texts;
  changeMarketFiles([&] {
    const std::optional<RecordFile> f = openMessageFileIfThere();
    // Leaves only the lambda; the function then returns the empty list.
    if (!f) return;
    const std::vector<BrokerMessage> messages = messagesIn(*f);
    for (std::size_t k = 0; k < messages.size(); ++k) {
      BrokerMessage msg = messages[k];
      if (msg.trader != trader) continue;
      // Shown again at every log-on until maintenance frees it.
      texts.push_back(msg.text);
      msg.unread = 0;
      writeRecordBytes(*f, static_cast<int>(k) + 2, encodeBrokerMessage(msg));
    }
  });
  return texts;
}

// Only reads, so it takes the market lock for reading rather than starting a change. A missing
// message file is not caught here, unlike in markBrokerMessagesShown.
std::vector<std::pair<int, BrokerMessage>> brokerMessagesInUse() {
  std::vector<std::pair<int, BrokerMessage>> found;
  readUnderMarketLock([&] {
    const RecordFile f = openMessageFile();
    const std::vector<BrokerMessage> messages = messagesIn(f);
    for (std::size_t k = 0; k < messages.size(); ++k) {
      if (messages[k].trader != 0) found.emplace_back(static_cast<int>(k) + 2, messages[k]);
    }
  });
  return found;
}

void appendLogLine(const Market& m, const std::string& text, const ClockReading& now) {
  // With the switch off, the log is neither opened nor locked for a change.
  if (readMarketHeader(m).sysopLogSwitch == 0) return;
  changeMarketFiles([&] {
    const RecordFile f = openSysopLog();
    // A log that has reached the last record number takes no more lines.
    const int last = sysopLogCount(f);
    // The limit also keeps last + 1 within the int16 that the header stores: 32766 may still grow
    // to 32767.
    if (last < kHighestRecordNumber) {
      writeRecordBytes(f, 1, encodeLineFileHeader(static_cast<std::int16_t>(last + 1)));
      writeRecordBytes(f, last + 1, encodeLine(padText(sysopLogLine(now, text), kLineTextLength)));
    }
  });
}

std::string sysopLogLine(const ClockReading& now, const std::string& text) {
  return monthDayStamp(now) + " at " + hourMinuteStamp(now) + " - " + text;
}

int sysopLogCount(const RecordFile& f) {
  const std::optional<Bytes> header = readRecordBytes(f, 1);
  if (!header) throwFailure(kFailInputPastEnd, f.path + ": no header record");
  const int last = decodeLineFileHeader(*header);
  return last < 1 ? 1 : last;
}

std::string sysopLogFirstLine() { return std::string(60, '*'); }

// Three lines go to records 3, 4 and 5 with a count of 5; no lines leave a count of 2. The count
// is an int16, so `lines` may hold at most 32765.
void writeSysopLog(const RecordFile& f, const std::vector<std::string>& lines) {
  constexpr int kFirstLineRecord = 2;
  const int last = kFirstLineRecord + static_cast<int>(lines.size());
  writeRecordBytes(f, 1, encodeLineFileHeader(static_cast<std::int16_t>(last)));
  writeRecordBytes(f, kFirstLineRecord, encodeLine(sysopLogFirstLine()));
  for (std::size_t k = 0; k < lines.size(); ++k) {
    writeRecordBytes(f, kFirstLineRecord + 1 + static_cast<int>(k), encodeLine(lines[k]));
  }
}

// Old records stay in the file beyond the new count of 2, and later lines overwrite them from
// record 3 on.
void clearSysopLog() {
  changeMarketFiles([] { writeSysopLog(openSysopLog()); });
}

// The amount is negative when a call is due, so floor rounds the shortfall up to a whole dollar:
// -1234.56 becomes -1235 and reads "$1235".
std::string marginCallText(const ClockReading& now, int callNumber, float amount) {
  return monthDayStamp(now) + " Margin call #" + unsignedText(static_cast<float>(callNumber)) +
         " for $" + unsignedText(std::floor(amount));
}

// "You sold" has no blank after it because numberText brings its own; the price drops that blank
// so that it follows the dollar sign directly.
std::string forcedSaleText(const ClockReading& now, int shares, const std::string& symbol, float price) {
  return monthDayStamp(now) + " You sold" + numberText(static_cast<float>(shares)) + " shares of " +
         symbol + " at $" + unsignedText(price) + " to cover margin.";
}
