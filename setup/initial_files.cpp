/*
 * Fills new record files with their opening contents, each opened, written and closed in one call.
 * The trader, owner, option and broker message files get a header as record 1 and a free record as
 * record 2. The sysop log and the news file leave their layout to writeSysopLog and writeNewsRing.
 */
#include "setup/initial_files.h"

#include <string>

#include "game/rules/game_rules.h"
#include "market/broker_messages.h"
#include "market/market.h"
#include "market/news_ring.h"

namespace {

// A file of a count header saying 2 and one free record 2.
void createCountedFile(const std::string& name, int recordLength, const Bytes& freeRecord) {
  RecordFile f = openRecordFile(name, recordLength, OpenMode::createEmpty);
  // The count of 2 takes in this header: records 1 and 2 are all that is written.
  writeRecordBytes(f, 1, encodeCountHeader({2}, recordLength));
  writeRecordBytes(f, 2, freeRecord);
  closeRecordFile(f);
}

}  // namespace

void createTraderFile(const std::string& path) {
  RecordFile f = openRecordFile(path, kTraderRecordLength, OpenMode::createEmpty);
  // The same two-record layout as createCountedFile, but this header also carries the starting
  // cash and the inactive days.
  writeRecordBytes(f, 1, encodeTraderFileHeader({2, kStartingCash, static_cast<float>(kInactiveDays)}));
  writeRecordBytes(f, 2, encodeTraderRecord(TraderRecord{}));
  closeRecordFile(f);
}

void createOwnersFile(const std::string& path) { createCountedFile(path, kOwnerRecordLength, encodeSharePosition({})); }

void createOptionsFile(const std::string& path) { createCountedFile(path, kOptionRecordLength, encodeOptionPosition({})); }

void createBrokerMessageFile(const std::string& path) {
  createCountedFile(path, kBrokerMessageRecordLength, encodeBrokerMessage({}));
}

void createSysopLog(const std::string& path, const ClockReading& now) {
  RecordFile f = openRecordFile(path, kLogLineRecordLength, OpenMode::createEmpty);
  writeSysopLog(f, {sysopLogLine(now, "Quarn Street Jorvo Initialized!")});
  closeRecordFile(f);
}

void createNewsFile(const std::string& path) {
  RecordFile f = openRecordFile(path, kLogLineRecordLength, OpenMode::createEmpty);
  writeNewsRing(f);
  closeRecordFile(f);
}
