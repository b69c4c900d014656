#pragma once
// The market's store: it alone owns the bytes of the seven data files, their
// locks, the rollback journal, the switch marker and the commit. Above it the
// market (market.h) decodes records; nothing above it knows of journals or
// before-images. A change runs under the write lock (held for milliseconds)
// on the files as they are (each read whole, unless this process's copy is
// known to be the file still); its writes stay in memory until it returns. Then the bytes they replace go into the journal (sealed and
// synced), the records into the files (synced), and the journal is put to
// rest: that is the commit. A change that throws, or whose writes fail,
// leaves every file as it was. The invariants are numbered at the top of
// market_store.cpp.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "market/market_file_names.h"
#include "market/records.h"

// A whole data file held in memory, with what the store's transaction keeps of
// it; its parts are the store's own.
struct FileCopy;

// An open record file; closes itself. Moves, never copies.
struct RecordFile {
  int fd = -1;
  int recordLength = 0;
  std::string path;
  std::shared_ptr<FileCopy> copy;   // set: every read and write uses the copy
  RecordFile() = default;
  RecordFile(int openFd, int length, std::string name) : fd(openFd), recordLength(length), path(std::move(name)) {}
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();
};

enum class OpenMode { existing, createEmpty };
// Throws Failure (53 for a missing file in OpenMode::existing, 70 ...). Inside
// a transaction an existing file joins it.
RecordFile openRecordFile(const std::string& name, int recordLength, OpenMode mode);
void closeRecordFile(RecordFile& f);
// Reads the whole file into a copy of its own that later reads use; views of
// the copy it replaces end.
void readWholeFile(RecordFile& f);
// Drops the file's copy: later reads go to the disk.
void dropWholeCopy(RecordFile& f);
// Whole records in the file.
int recordCount(const RecordFile& f);
// The file's length in bytes.
std::size_t fileSize(const RecordFile& f);
// Room for the longest record of any data file.
using RecordBuffer = std::array<std::uint8_t, kStockRecordLength>;
// Record n (from 1) where it lies in the file's whole copy, or else read into
// `buffer`; nothing when the file ends before it. The view lasts until the
// file or `buffer` is next written.
std::optional<RecordView> viewRecord(const RecordFile& f, int n, RecordBuffer& buffer);
// Record n (from 1), or nothing when the file ends before it.
std::optional<Bytes> readRecordBytes(const RecordFile& f, int n);
// Writes record n whole; writing the record after the last extends the file.
// Inside a transaction it is part of it. Throws Failure.
void writeRecordBytes(const RecordFile& f, int n, RecordView record);
// Writes `highestRecord` into record 1 of an owners, options or broker-message file.
void writeCountHeader(const RecordFile& f, std::int16_t highestRecord);

// Records first ... last of `f` as one run of bytes: in place in the file's
// whole copy, or else read into `block`. Stops early at the end of the file,
// so fewer records than asked for mean the file is short. Throws Failure on a
// read error.
struct RecordRun {
  const std::uint8_t* bytes = nullptr;
  std::size_t records = 0;
};
RecordRun readRecordRun(const RecordFile& f, int first, int last, Bytes& block);

// The market's four main files, open, that a transaction or a fresh read
// loads whole; none for a change of the message, log and news files alone.
using StoreFiles = std::span<RecordFile* const>;

// Runs `change` as one transaction of the store on `files` as they are (a
// copy known to be the file still is kept, others read whole): every record file written inside it (the ones opened inside too)
// takes part. `rolledBack` is set, before `change` runs, when a journal a
// stopped program left was rolled back on the way. A failure inside is passed
// on after every copy is put back as it was read. Nested calls are part of the
// outer transaction.
void changeStore(StoreFiles files, bool& rolledBack, const std::function<void()>& change);

// The same for changes to the message, log and news files alone.
void changeMarketFiles(const std::function<void()>& change);

// Brings `files` up to date for the reads that follow: a copy no one has
// changed since it was read or committed is kept (its views last), any other
// file read whole; never in the middle of another program's transaction;
// inside one of this program's, nothing (its copies are the freshest there
// are) and false. True when a journal a stopped
// program left was rolled back on the way.
bool readStoreFresh(StoreFiles files);

// Runs `read` (of the message, log or news files) under the write lock's
// shared side, after a journal a stopped program left is rolled back; inside
// a transaction, at once.
void readUnderMarketLock(const std::function<void()>& read, const std::string& folder = ".");

// Rolls back a journal a stopped program left, under the write lock; true when there was one.
bool recoverMarket();

bool inMarketTransaction();

// The text programs show and log when they rolled back a stopped program's change.
constexpr const char* kRolledBackText = "Unfinished change rolled back from QXMARKET.jnl";
