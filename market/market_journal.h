#pragma once
// The rollback journal of a market transaction (QXMARKET.jnl in the market
// folder): the bytes every changed record held before the transaction, and
// each changed file's length. It is on the disk, sealed, before the first
// data write, and put to rest once the data are: a journal found sealed at
// opening is a transaction cut short, and putting its bytes back undoes it.
//
// The file stays in the folder between transactions, at rest: its header
// zeroed (so no transaction pays for making it and syncing the folder), and
// at least 4 KiB long, so a small journal is written over bytes it already has. A
// sealed envelope (market/sealed_envelope.h), version 1; the body: the file
// count (uint16) and per file its name (uint8 length + text), record length
// (uint32), length before (uint64), record count (uint32) and per record its
// number (uint32) and bytes. Bytes after the sealed body are an older
// journal's and mean nothing. A journal removed after its commit, as earlier
// programs did, has the same layout and rolls back the same way.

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

// A file's part of a journal with its records' bytes held elsewhere (the
// store's before-images, or a JournalFile): what is written and what is put
// back, with no copy of each record.
struct JournalImages {
  std::string name;
  int recordLength = 0;
  std::uint64_t lengthBefore = 0;
  std::vector<int> records;                 // in the order written
  std::vector<const std::uint8_t*> images;  // each recordLength bytes, as records
};

// Views of `files`, valid while they are.
std::vector<JournalImages> imagesOf(const std::vector<JournalFile>& files);

// The journal's whole sealed bytes, as they are on the disk once written.
Bytes encodeJournal(const std::vector<JournalImages>& files);
// The files a sealed journal's body names; Failure of the kind damaged, naming
// `path`, for anything out of place.
std::vector<JournalFile> decodeJournalBody(const Bytes& journal, std::size_t bodyLength, const std::string& path);

// Writes the body, syncs it, then the seal, and syncs again: on the disk and
// sealed when it returns. Throws Failure (a full disk: 61); the journal is then at rest.
void writeJournal(const std::vector<JournalImages>& files, const std::string& folder = ".");
// The commit point: the header zeroed and synced. Throws Failure.
void putJournalToRest(const std::string& folder = ".");
// True when the journal holds something: a change cut short (or a header
// begun and never sealed) that opening the market must deal with first.
bool journalExists(const std::string& folder = ".");

// Puts back what a journal left in `folder` holds, then puts it to rest; false
// when it holds nothing. A journal never sealed is put to rest (its
// transaction wrote nothing). One that is damaged or not this system's is left
// as it is and nothing is written: Failure of the kind damaged, naming it.
// Cut short itself, it is simply done again.
bool rollBackJournal(const std::string& folder = ".");

// Writes the records' bytes back into a data file, cuts it to its length
// before and syncs it.
void restoreFile(int fd, const JournalImages& file, const std::string& path);
