#pragma once
// The rollback journal of a market transaction (QXMARKET.jnl in the market
// folder): the bytes every changed record held before the transaction, and
// each changed file's length. It is on the disk, sealed, before the first
// data write, and removed once the data are: a journal found at opening is a
// transaction cut short, and putting its bytes back undoes it.
//
// Layout: "QXJOURNL", version (uint32), body length and body checksum
// (uint32 each, 0 until sealed), then the body: the file count (uint16) and per
// file its name (uint8 length + text), record length (uint32), length before
// (uint64), record count (uint32) and per record its number (uint32) and bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "market/records.h"

constexpr const char* kMarketJournalFileName = "QXMARKET.jnl";

struct JournalRecord {
  int record = 0;
  Bytes before;
};

struct JournalFile {
  std::string name;            // the data file's name in the market folder
  int recordLength = 0;
  std::uint64_t lengthBefore = 0;
  std::vector<JournalRecord> records;
};

// Makes, fills, syncs and seals the journal. Throws Failure (a full disk: 61).
void writeJournal(const std::vector<JournalFile>& files, const std::string& folder = ".");
// Removes it (the commit point) and syncs the folder. Throws Failure.
void removeJournal(const std::string& folder = ".");
bool journalExists(const std::string& folder = ".");

// Puts back what a journal left in `folder` holds, then removes it; false when
// there is none. A journal never sealed is removed (its transaction wrote
// nothing). One that is damaged or not this system's is left as it is and
// nothing is written: Failure of the kind damaged, naming it.
bool rollBackJournal(const std::string& folder = ".");

// Writes the records' bytes back into a data file and cuts it to its length before.
void restoreFile(int fd, const JournalFile& file, const std::string& path);
