// The market's store: the record files, their copies and the commit. What it keeps, each cited where it is kept:
//
// (1) Inside a transaction every write to a data file is part of it: it goes
//     into the file's copy and reaches the disk only through the commit.
// (2) A data byte is never overwritten before its before-image (and the
//     file's length before) is in a sealed, synced journal.
// (3) Every data write is synced before the journal is put to rest; putting
//     it to rest, synced, is the commit point, and the caller is told after it.
// (4) Rolling back is idempotent: it writes only before-images and lengths,
//     and the journal stays sealed until every file it names is synced.
// (5) Readers never read past a leftover journal: the files are read whole
//     only under the write lock's shared or exclusive side, after a journal
//     left by a stopped program has been rolled back.
// (6) A change that fails or refuses writes nothing: its copies are put back
//     and nothing of it reached the disk (by 1).
// (7) A restore that failed leaves the store in `mustRollBack`: this
//     process starts no transaction and reads nothing before a rollback has
//     succeeded.
// (8) Nothing but its header is ever written into record 1 of a file
//     (market.cpp's data-record writers).
//
// States: idle -> changing (the change runs on the copies) -> journalled
// (2 holds: the journal is sealed and synced) -> writing (data written and
// synced) -> idle once the journal is at rest. A failure in journalled or
// writing restores the files from the journal; a failure of that restore
// leaves mustRollBack.

#include "market/market_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "market/file_io.h"
#include "market/market_journal.h"
#include "market/market_lock.h"
#include "platform/failure.h"

// A whole data file read in one go. Reads and writes of the RecordFiles that
// share it go to this copy; inside a transaction the writes stay here (with
// the bytes of the records they replace) until the transaction commits them.
struct FileCopy {
  std::string path;
  int fd = -1;                      // its own descriptor, for the commit
  int recordLength = 0;
  Bytes bytes;                      // the file with the transaction's changes
  std::map<int, Bytes> before;      // record n as it was, for each record the transaction changed that the file held
  std::size_t sizeOnDisk = 0;       // when read or last committed
  std::vector<bool> changed;        // element n: record n was written by the transaction
  bool inTransaction = false;
  FileCopy() = default;
  FileCopy(const FileCopy&) = delete;
  FileCopy& operator=(const FileCopy&) = delete;
  ~FileCopy();
};

namespace {
void joinTransaction(RecordFile& f);
void putIntoCopy(FileCopy& copy, int record, RecordView bytes);
}  // namespace

FileCopy::~FileCopy() { closeFile(fd); }

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd(other.fd), recordLength(other.recordLength), path(std::move(other.path)), copy(std::move(other.copy)) {
  other.fd = -1;
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    closeRecordFile(*this);
    fd = other.fd;
    recordLength = other.recordLength;
    path = std::move(other.path);
    copy = std::move(other.copy);
    other.fd = -1;
  }
  return *this;
}

RecordFile::~RecordFile() { closeRecordFile(*this); }

RecordFile openRecordFile(const std::string& name, int recordLength, OpenMode mode) {
  RecordFile f;
  f.recordLength = recordLength;
  f.path = findFileIgnoringCase(name);
  const int flags = O_RDWR | (mode == OpenMode::createEmpty ? O_CREAT | O_TRUNC : 0);
  f.fd = openFile(f.path, flags, 0660);  // the stock file holds the editor password
  // A file made anew over an old one keeps the old one's mode: take other users' access away.
  struct stat st{};
  if (mode == OpenMode::createEmpty && fstat(f.fd, &st) == 0 && (st.st_mode & S_IRWXO) != 0) {
    (void)fchmod(f.fd, st.st_mode & 0770);  // not the owner: nothing more can be done here
  }
  if (mode == OpenMode::existing) joinTransaction(f);
  return f;
}

void closeRecordFile(RecordFile& f) {
  closeFile(f.fd);
  f.fd = -1;
  f.copy.reset();
}

std::size_t fileSize(const RecordFile& f) {
  if (f.copy) return f.copy->bytes.size();
  struct stat st{};
  if (fstat(f.fd, &st) != 0) throwErrnoFailure(errno, f.path);
  return static_cast<std::size_t>(st.st_size);
}

int recordCount(const RecordFile& f) { return static_cast<int>(fileSize(f) / static_cast<std::size_t>(f.recordLength)); }

void readWholeFile(RecordFile& f) {
  auto copy = std::make_shared<FileCopy>();
  copy->path = f.path;
  copy->recordLength = f.recordLength;
  copy->fd = duplicateFile(f.fd, f.path);
  // The copy this one replaces lends it its buffer when nothing else holds
  // it: every command reads the market again, and a buffer of the same length
  // is then neither allocated nor zeroed anew. A read that fails leaves the
  // file without a copy, so later reads go to the disk.
  if (f.copy && f.copy.use_count() == 1 && !f.copy->inTransaction) {
    copy->bytes = std::move(f.copy->bytes);
    f.copy.reset();
  }
  readWholeFileInto(copy->fd, f.path, copy->bytes);
  copy->sizeOnDisk = copy->bytes.size();
  f.copy = std::move(copy);
}

void dropWholeCopy(RecordFile& f) { f.copy.reset(); }

std::optional<RecordView> viewRecord(const RecordFile& f, int n, RecordBuffer& buffer) {
  if (n < 1) return std::nullopt;
  const std::size_t length = static_cast<std::size_t>(f.recordLength);
  const std::size_t start = static_cast<std::size_t>(n - 1) * length;
  if (f.copy) {
    const Bytes& all = f.copy->bytes;
    if (start + length > all.size()) return std::nullopt;
    return RecordView(all.data() + start, length);
  }
  if (length > buffer.size()) throwFailure(kFailBadFileMode, f.path + ": records of " + std::to_string(length) + " bytes");
  if (readBytesAt(f.fd, buffer.data(), length, static_cast<off_t>(start), f.path) < length) return std::nullopt;
  return RecordView(buffer.data(), length);
}

std::optional<Bytes> readRecordBytes(const RecordFile& f, int n) {
  RecordBuffer buffer;
  const std::optional<RecordView> v = viewRecord(f, n, buffer);
  if (!v) return std::nullopt;
  return Bytes(v->begin(), v->end());
}

void writeRecordBytes(const RecordFile& f, int n, RecordView record) {
  if (n < 1) throwFailure(kFailIllegalFunctionCall, f.path + ": record number " + std::to_string(n));
  if (static_cast<int>(record.size()) != f.recordLength) {
    throwFailure(kFailBadFileMode, f.path + ": record of " + std::to_string(record.size()) + " bytes");
  }
  if (f.copy && f.copy->inTransaction) {
    putIntoCopy(*f.copy, n, record);
    return;
  }
  // Invariant 1: inside a transaction no write goes past it to the disk.
  assert(!inMarketTransaction());
  const off_t start = static_cast<off_t>(n - 1) * f.recordLength;
  writeBytesAt(f.fd, record.data(), record.size(), start, f.path);
  if (f.copy) {
    putIntoCopy(*f.copy, n, record);
    f.copy->changed.clear();
    f.copy->sizeOnDisk = f.copy->bytes.size();
  }
}

void writeCountHeader(const RecordFile& f, std::int16_t highestRecord) {
  if (f.recordLength == kTraderRecordLength) {
    const std::optional<Bytes> old = readRecordBytes(f, 1);
    if (!old) throwFailure(kFailInputPastEnd, f.path + ": no record 1");
    TraderFileHeader header = decodeTraderFileHeader(*old);
    header.highestRecord = highestRecord;
    writeRecordBytes(f, 1, encodeTraderFileHeader(header));
    return;
  }
  writeRecordBytes(f, 1, encodeCountHeader(CountHeader{highestRecord}, f.recordLength));
}

RecordRun readRecordRun(const RecordFile& f, int first, int last, Bytes& block) {
  if (last < first || first < 1) return {};
  const std::size_t length = static_cast<std::size_t>(f.recordLength);
  const std::size_t start = static_cast<std::size_t>(first - 1) * length;
  const std::size_t wanted = static_cast<std::size_t>(last - first + 1) * length;
  if (f.copy) {
    const Bytes& all = f.copy->bytes;
    const std::size_t got = all.size() > start ? std::min(wanted, all.size() - start) : 0;
    return {all.data() + (got ? start : 0), got / length};
  }
  block.resize(wanted);
  const std::size_t got = readBytesAt(f.fd, block.data(), wanted, static_cast<off_t>(start), f.path);
  return {block.data(), got / length};
}

namespace {

enum class StoreState { idle, changing, journalled, writing, mustRollBack };

struct Transaction {
  std::vector<std::shared_ptr<FileCopy>> files;
};

Transaction* activeTransaction = nullptr;
StoreState state = StoreState::idle;

// The changed records of a file, in runs of neighbours written together.
template <typename EachRun>
void forChangedRuns(const FileCopy& f, EachRun each) {
  const int last = static_cast<int>(f.changed.size()) - 1;
  for (int n = 1; n <= last; ++n) {
    if (!f.changed[static_cast<std::size_t>(n)]) continue;
    int end = n;
    while (end < last && f.changed[static_cast<std::size_t>(end + 1)]) ++end;
    each(n, end);
    n = end;
  }
}

JournalFile journalOf(const FileCopy& f) {
  JournalFile j;
  const std::size_t slash = f.path.rfind('/');
  j.name = slash == std::string::npos ? f.path : f.path.substr(slash + 1);
  j.recordLength = f.recordLength;
  j.lengthBefore = f.sizeOnDisk;
  // Records new at the end have none: the length before undoes them.
  for (const auto& [record, bytes] : f.before) j.records.push_back({record, bytes});
  return j;
}

void endTransaction(Transaction& t, bool committed) {
  for (const auto& f : t.files) {
    if (committed) {
      f->sizeOnDisk = f->bytes.size();
    } else if (!f->changed.empty()) {
      // (6) The copy as it was read: the records changed put back, the records added cut off.
      const std::size_t length = static_cast<std::size_t>(f->recordLength);
      f->bytes.resize(f->sizeOnDisk);
      for (const auto& [record, bytes] : f->before) {
        std::copy(bytes.begin(), bytes.end(), f->bytes.begin() + static_cast<std::ptrdiff_t>((record - 1) * length));
      }
    }
    f->before.clear();
    f->changed.clear();
    f->inTransaction = false;
  }
}

// The journal's bytes written back after a failed data write or sync. (7) If
// even that fails, the journal stays sealed for the next program, and this one
// rolls back before anything else.
void restoreAfterFailure(const std::vector<FileCopy*>& changed, const std::vector<JournalFile>& journal) {
  try {
    for (std::size_t k = 0; k < changed.size(); ++k) restoreFile(changed[k]->fd, journal[k], changed[k]->path);
    putJournalToRest();
    state = StoreState::changing;
  } catch (...) {
    state = StoreState::mustRollBack;
  }
}

void commit(Transaction& t) {
  std::vector<FileCopy*> changed;
  std::vector<JournalFile> journal;
  for (const auto& f : t.files) {
    if (f->changed.empty()) continue;
    changed.push_back(f.get());
    journal.push_back(journalOf(*f));
  }
  if (changed.empty()) return;
  writeJournal(journal);
  state = StoreState::journalled;  // (2) from here on data may be written
  try {
    for (FileCopy* f : changed) {
      const std::size_t length = static_cast<std::size_t>(f->recordLength);
      forChangedRuns(*f, [&](int first, int last) {
        assert(state == StoreState::journalled);  // (2)
        const std::size_t from = static_cast<std::size_t>(first - 1) * length;
        writeBytesAt(f->fd, f->bytes.data() + from, static_cast<std::size_t>(last - first + 1) * length,
                     static_cast<off_t>(from), f->path);
      });
    }
    for (FileCopy* f : changed) syncFile(f->fd, f->path);
    state = StoreState::writing;  // (3) every data write synced: the journal may go
    putJournalToRest();
  } catch (...) {
    // A failure before the rest was synced: the journal is sealed still, so the old bytes go back.
    restoreAfterFailure(changed, journal);
    throw;
  }
}

// (7) A failed restore is mended before this process does anything else with the files.
void rollBackIfARestoreFailed() {
  if (state != StoreState::mustRollBack) return;
  MarketLock writing = lockMarketWrites();
  rollBackJournal();
  state = StoreState::idle;
}

}  // namespace

bool inMarketTransaction() { return activeTransaction != nullptr; }

namespace {

void putIntoCopy(FileCopy& copy, int record, RecordView bytes) {
  const std::size_t length = static_cast<std::size_t>(copy.recordLength);
  const std::size_t start = static_cast<std::size_t>(record - 1) * length;
  if (copy.inTransaction) {
    // (2) The record's bytes as they are on the disk, kept the first time the transaction changes it.
    if (start + length <= copy.sizeOnDisk) {
      const auto [image, first] = copy.before.try_emplace(record);
      if (first) {
        image->second.assign(copy.bytes.begin() + static_cast<std::ptrdiff_t>(start),
                             copy.bytes.begin() + static_cast<std::ptrdiff_t>(start + length));
      }
    }
    if (copy.changed.size() <= static_cast<std::size_t>(record)) copy.changed.resize(static_cast<std::size_t>(record) + 1);
    copy.changed[static_cast<std::size_t>(record)] = true;
  }
  if (copy.bytes.size() < start + length) copy.bytes.resize(start + length, 0);
  std::copy(bytes.begin(), bytes.end(), copy.bytes.begin() + static_cast<std::ptrdiff_t>(start));
}

void joinTransaction(RecordFile& f) {
  if (!activeTransaction) return;
  for (const auto& copy : activeTransaction->files) {
    if (copy->path == f.path) {
      f.copy = copy;
      return;
    }
  }
  readWholeFile(f);
  f.copy->inTransaction = true;  // (1)
  activeTransaction->files.push_back(f.copy);
}

void runTransaction(StoreFiles files, bool& rolledBack, const std::function<void()>& change) {
  if (activeTransaction) {
    change();
    return;
  }
  rollBackIfARestoreFailed();
  MarketLock writing = lockMarketWrites();
  if (rollBackJournal()) rolledBack = true;  // (5)
  Transaction t;
  for (RecordFile* f : files) {
    readWholeFile(*f);
    f->copy->inTransaction = true;  // (1)
    t.files.push_back(f->copy);
  }
  activeTransaction = &t;
  state = StoreState::changing;
  try {
    change();
    activeTransaction = nullptr;
    commit(t);
  } catch (...) {
    activeTransaction = nullptr;
    endTransaction(t, false);  // (6)
    if (state != StoreState::mustRollBack) state = StoreState::idle;
    throw;
  }
  endTransaction(t, true);
  state = StoreState::idle;
}

}  // namespace

void changeStore(StoreFiles files, bool& rolledBack, const std::function<void()>& change) {
  runTransaction(files, rolledBack, change);
}

void changeMarketFiles(const std::function<void()>& change) {
  bool rolledBack = false;
  runTransaction({}, rolledBack, change);
}

bool recoverMarket() {
  rollBackIfARestoreFailed();
  if (!journalExists()) return false;
  MarketLock writing = lockMarketWrites();
  return rollBackJournal();
}

bool readStoreFresh(StoreFiles files) {
  if (activeTransaction) return false;  // the transaction's copies are the freshest there are
  bool rolledBack = recoverMarket();
  MarketLock reading = lockMarketReads();
  // (5) A writer that died between our check and our lock left its journal: undo it first.
  if (journalExists()) {
    releaseMarketLock(reading);
    if (recoverMarket()) rolledBack = true;
    reading = lockMarketReads();
  }
  for (RecordFile* f : files) readWholeFile(*f);
  return rolledBack;
}

void readUnderMarketLock(const std::function<void()>& read, const std::string& folder) {
  if (activeTransaction) {
    read();
    return;
  }
  rollBackIfARestoreFailed();
  // (5) As for the main files: a journal found is rolled back under the exclusive side first.
  for (;;) {
    if (journalExists(folder)) {
      MarketLock writing = lockMarketWrites(folder);
      rollBackJournal(folder);
    }
    MarketLock reading = lockMarketReads(folder);
    if (journalExists(folder)) continue;
    read();
    return;
  }
}
