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
// (9) A copy kept from an earlier read is the file as it is now. The store's
//     generation (QXWRITE.lck) is bumped under the exclusive side before a
//     commit or a rollback writes a data byte; a read (after the look for a
//     journal, by 5) keeps a copy only when the generation and the file's
//     identity (device, inode, size, modification and change times) are both
//     as the copy recorded them. A write no generation counts (a program of an
//     earlier release) shows in the identity, unless it falls in the same tick
//     with the same size; so the transaction's load, where a stale copy would
//     lose that write, keeps only a copy read a few ticks after its file's
//     last change ("settled"), and a fresh read reads an unsettled copy again
//     once those ticks have passed.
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
  FileBytes bytes;                  // the file with the transaction's changes
  // Record n as it was, for each record the transaction changed that the
  // file held: the numbers in the order first changed, the bytes one after
  // another in the same order (no allocation per record).
  std::vector<int> beforeRecords;
  Bytes beforeBytes;
  std::size_t sizeOnDisk = 0;       // when read or last committed
  std::vector<bool> changed;        // element n: record n was written by the transaction
  bool inTransaction = false;
  // (9) What the copy is of: the store's generation and the file's identity
  // when it was read or last committed (none: never kept), and whether it was
  // read long enough after the file's last change to be settled.
  std::optional<std::uint64_t> generation;
  std::optional<FileIdentity> identity;
  bool settled = false;
  FileCopy() = default;
  FileCopy(const FileCopy&) = delete;
  FileCopy& operator=(const FileCopy&) = delete;
  ~FileCopy();
};

namespace {
void joinTransaction(RecordFile& f);
void putIntoCopy(FileCopy& copy, int record, RecordView bytes);
void readCopy(RecordFile& f, std::optional<std::uint64_t> generation);
void recordWhatCopyIs(FileCopy& copy, std::optional<std::uint64_t> generation);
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

void readWholeFile(RecordFile& f) { readCopy(f, std::nullopt); }

void dropWholeCopy(RecordFile& f) { f.copy.reset(); }

std::optional<RecordView> viewRecord(const RecordFile& f, int n, RecordBuffer& buffer) {
  if (n < 1) return std::nullopt;
  const std::size_t length = static_cast<std::size_t>(f.recordLength);
  const std::size_t start = static_cast<std::size_t>(n - 1) * length;
  if (f.copy) {
    const FileBytes& all = f.copy->bytes;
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
    const FileBytes& all = f.copy->bytes;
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

constexpr std::size_t kRecordsBeforeWholeRoom = 64;

// (2) Record `record` changed by the transaction; its bytes as they are on
// the disk are kept the first time, when the file holds it.
void markChanged(FileCopy& f, int record) {
  const std::size_t at = static_cast<std::size_t>(record);
  const std::size_t length = static_cast<std::size_t>(f.recordLength);
  if (f.changed.size() <= at) f.changed.resize(at + 1);
  if (f.changed[at]) return;
  f.changed[at] = true;
  const std::size_t start = (at - 1) * length;
  if (start + length > f.sizeOnDisk) return;
  // A change of many records (maintenance) takes room for them all once,
  // rather than growing and copying the images again and again.
  if (f.beforeRecords.size() == kRecordsBeforeWholeRoom) f.beforeBytes.reserve(f.sizeOnDisk);
  f.beforeRecords.push_back(record);
  const auto image = f.bytes.begin() + static_cast<std::ptrdiff_t>(start);
  f.beforeBytes.insert(f.beforeBytes.end(), image, image + static_cast<std::ptrdiff_t>(length));
}

// One write costs more than a few bytes more in it: the unchanged records
// between two changed runs, when they are few and the disk holds them, are
// written again with their neighbours. They count as changed, with their
// before-images journalled like any other (2), so a rollback puts back what
// they already hold.
constexpr std::size_t kBridgedGapBytes = 256;

void bridgeShortGaps(FileCopy& f) {
  const std::size_t length = static_cast<std::size_t>(f.recordLength);
  int previousLast = 0;
  forChangedRuns(f, [&](int first, int last) {
    const std::size_t gap = static_cast<std::size_t>(first - previousLast - 1) * length;
    if (previousLast > 0 && gap <= kBridgedGapBytes && static_cast<std::size_t>(first - 1) * length <= f.sizeOnDisk) {
      for (int n = previousLast + 1; n < first; ++n) markChanged(f, n);
    }
    previousLast = last;
  });
}

// The journal's part for one file: views of its before-images, by record
// number. Records new at the end have none: the length before undoes them.
JournalImages journalOf(const FileCopy& f) {
  JournalImages j;
  const std::size_t slash = f.path.rfind('/');
  j.name = slash == std::string::npos ? f.path : f.path.substr(slash + 1);
  j.recordLength = f.recordLength;
  j.lengthBefore = f.sizeOnDisk;
  const std::size_t length = static_cast<std::size_t>(f.recordLength);
  const std::size_t count = f.beforeRecords.size();
  const auto imageOf = [&](std::size_t k) { return f.beforeBytes.data() + k * length; };
  j.images.reserve(count);
  if (std::is_sorted(f.beforeRecords.begin(), f.beforeRecords.end())) {
    j.records = f.beforeRecords;
    for (std::size_t k = 0; k < count; ++k) j.images.push_back(imageOf(k));
    return j;
  }
  j.records.reserve(count);
  // Changed out of order (maintenance, by rank): placed by record number in
  // one pass, as each record is marked changed once.
  std::vector<std::uint32_t> slot(f.changed.size(), 0);
  for (std::size_t k = 0; k < count; ++k) slot[static_cast<std::size_t>(f.beforeRecords[k])] = static_cast<std::uint32_t>(k + 1);
  for (std::size_t n = 1; n < slot.size(); ++n) {
    if (slot[n] == 0) continue;
    j.records.push_back(static_cast<int>(n));
    j.images.push_back(imageOf(slot[n] - 1));
  }
  return j;
}

void endTransaction(Transaction& t, bool committed) {
  for (const auto& f : t.files) {
    if (committed) {
      f->sizeOnDisk = f->bytes.size();
    } else if (!f->changed.empty()) {
      // (6) The copy as it was read: the records changed put back, the records added cut off.
      const std::size_t length = static_cast<std::size_t>(f->recordLength);
      resizeZeroed(f->bytes, f->sizeOnDisk);
      for (std::size_t k = 0; k < f->beforeRecords.size(); ++k) {
        const auto image = f->beforeBytes.begin() + static_cast<std::ptrdiff_t>(k * length);
        std::copy(image, image + static_cast<std::ptrdiff_t>(length),
                  f->bytes.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(f->beforeRecords[k] - 1) * length));
      }
    }
    f->beforeRecords.clear();
    f->beforeBytes.clear();
    f->changed.clear();
    f->inTransaction = false;
  }
}

// The journal's bytes written back after a failed data write or sync. (7) If
// even that fails, the journal stays sealed for the next program, and this one
// rolls back before anything else.
void restoreAfterFailure(const std::vector<FileCopy*>& changed, const std::vector<JournalImages>& journal) {
  try {
    for (std::size_t k = 0; k < changed.size(); ++k) restoreFile(changed[k]->fd, journal[k], changed[k]->path);
    putJournalToRest();
    state = StoreState::changing;
  } catch (...) {
    state = StoreState::mustRollBack;
  }
}

void commit(Transaction& t, const MarketLock& writing) {
  std::vector<FileCopy*> changed;
  std::vector<JournalImages> journal;
  for (const auto& f : t.files) {
    if (f->changed.empty()) continue;
    bridgeShortGaps(*f);
    changed.push_back(f.get());
    journal.push_back(journalOf(*f));
  }
  if (changed.empty()) return;
  writeJournal(journal);
  state = StoreState::journalled;  // (2) from here on data may be written
  // (9) Counted before the first data byte: cut short after this, the files
  // are new to every copy, whatever a rollback makes of them.
  const std::optional<std::uint64_t> generation = bumpStoreGeneration(writing);
  for (const auto& f : t.files) f->generation.reset();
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
    // (9) What this process holds now is the files as committed: the changed
    // ones as written (unsettled: just changed), the others as loaded.
    for (const auto& f : t.files) {
      if (!f->changed.empty()) {
        recordWhatCopyIs(*f, generation);
      } else {
        f->generation = generation;
      }
    }
  } catch (...) {
    // A failure before the rest was synced: the journal is sealed still, so the old bytes go back.
    restoreAfterFailure(changed, journal);
    throw;
  }
}

// Rolls back a journal left in `folder`, holding the exclusive side
// `writing`; (9) a rollback is counted as a commit is, begun or not.
bool rollBackCounted(const MarketLock& writing, const std::string& folder = ".") {
  bool rolledBack = false;
  try {
    rolledBack = rollBackJournal(folder);
  } catch (...) {
    bumpStoreGeneration(writing);
    throw;
  }
  if (rolledBack) bumpStoreGeneration(writing);
  return rolledBack;
}

// (7) A failed restore is mended before this process does anything else with the files.
void rollBackIfARestoreFailed() {
  if (state != StoreState::mustRollBack) return;
  MarketLock writing = lockMarketWrites();
  rollBackCounted(writing);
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
    markChanged(copy, record);
  }
  if (copy.bytes.size() < start + length) resizeZeroed(copy.bytes, start + length);
  std::copy(bytes.begin(), bytes.end(), copy.bytes.begin() + static_cast<std::ptrdiff_t>(start));
}

// (9) The copy's record of what it is of, taken while the write lock keeps
// the file still.
void recordWhatCopyIs(FileCopy& copy, std::optional<std::uint64_t> generation) {
  copy.generation = generation;
  copy.identity = fileIdentity(copy.fd);
  copy.settled = false;
  if (!copy.identity || copy.identity->size != copy.bytes.size()) {
    copy.identity.reset();  // not the file as it is: never kept
    return;
  }
  const std::int64_t lastChange = std::max(copy.identity->modified, copy.identity->changed);
  copy.settled = fileClockNow() - lastChange >= changeSettlingTime(*copy.identity);
}

void readCopy(RecordFile& f, std::optional<std::uint64_t> generation) {
  auto copy = std::make_shared<FileCopy>();
  copy->path = f.path;
  copy->recordLength = f.recordLength;
  copy->fd = duplicateFile(f.fd, f.path);
  // The copy this one replaces lends it its buffer when nothing else holds
  // it: a buffer of the same length is then not allocated anew. A read that
  // fails leaves the file without a copy, so later reads go to the disk.
  if (f.copy && f.copy.use_count() == 1 && !f.copy->inTransaction) {
    std::swap(copy->bytes, f.copy->bytes);
    f.copy.reset();
  }
  readWholeFileInto(copy->fd, f.path, copy->bytes);
  copy->sizeOnDisk = copy->bytes.size();
  recordWhatCopyIs(*copy, generation);
  f.copy = std::move(copy);
}

enum class CopyUse { freshRead, transactionLoad };

// (9) Whether `copy` is still the file, the store being at `generation`.
bool copyIsCurrent(const FileCopy& copy, std::optional<std::uint64_t> generation, CopyUse use) {
  if (copy.inTransaction || !copy.identity || !copy.generation || !generation || *copy.generation != *generation) {
    return false;
  }
  const std::optional<FileIdentity> now = fileIdentity(copy.fd);
  if (!now || !(*now == *copy.identity)) return false;
  assert(copy.bytes.size() == copy.sizeOnDisk && copy.sizeOnDisk == now->size);  // (9)
  if (copy.settled) return true;
  if (use == CopyUse::transactionLoad) return false;
  // A fresh read keeps it while a change in the same tick could not yet be
  // told apart anyway, and reads it again after, when the new copy settles.
  return fileClockNow() - std::max(now->modified, now->changed) < changeSettlingTime(*now);
}

// The file's copy for the reads that follow: the one it has when that is current, else read whole.
void loadCopy(RecordFile& f, std::optional<std::uint64_t> generation, CopyUse use) {
  if (f.copy && copyIsCurrent(*f.copy, generation, use)) return;
  readCopy(f, generation);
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
  if (rollBackCounted(writing)) rolledBack = true;  // (5)
  Transaction t;
  const std::optional<std::uint64_t> generation = readStoreGeneration(writing);
  for (RecordFile* f : files) {
    loadCopy(*f, generation, CopyUse::transactionLoad);  // (9)
    f->copy->inTransaction = true;  // (1)
    t.files.push_back(f->copy);
  }
  activeTransaction = &t;
  state = StoreState::changing;
  try {
    change();
    activeTransaction = nullptr;
    commit(t, writing);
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
  return rollBackCounted(writing);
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
  const std::optional<std::uint64_t> generation = readStoreGeneration(reading);
  for (RecordFile* f : files) loadCopy(*f, generation, CopyUse::freshRead);  // (9)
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
      rollBackCounted(writing, folder);
    }
    MarketLock reading = lockMarketReads(folder);
    if (journalExists(folder)) continue;
    read();
    return;
  }
}
