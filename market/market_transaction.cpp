// The commit of the market's store. What it keeps, each cited where it is kept:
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
//     (market_files.cpp's data-record writers).
//
// States: idle -> changing (the change runs on the copies) -> journalled
// (2 holds: the journal is sealed and synced) -> writing (data written and
// synced) -> idle once the journal is at rest. A failure in journalled or
// writing restores the files from the journal; a failure of that restore
// leaves mustRollBack.

#include "market/market_transaction.h"

#include <cassert>
#include <memory>
#include <string>
#include <vector>

#include "market/file_io.h"
#include "market/market_journal.h"
#include "market/market_lock.h"
#include "platform/failure.h"

namespace {

enum class StoreState { idle, changing, journalled, writing, mustRollBack };

struct Transaction {
  std::vector<std::shared_ptr<FileCopy>> files;
};

Transaction* activeTransaction = nullptr;
StoreState state = StoreState::idle;

// A refused change, carried out of the change to its rollback.
struct RefusedChange {};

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

// Loads the four main files whole into fresh copies and reads their counts.
void loadMainFiles(MarketFiles& m) {
  for (RecordFile* f : {&m.options, &m.stocks, &m.owners, &m.traders}) readWholeFile(*f);
  readCachedCounts(m);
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

void putIntoCopy(FileCopy& copy, int record, const Bytes& bytes) {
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

namespace {

void runTransaction(MarketFiles* m, const std::function<void()>& change) {
  if (activeTransaction) {
    change();
    return;
  }
  rollBackIfARestoreFailed();
  MarketLock writing = lockMarketWrites();
  const bool rolledBack = rollBackJournal();  // (5)
  Transaction t;
  if (m) {
    loadMainFiles(*m);
    if (rolledBack) m->rolledBack = true;
    for (RecordFile* f : {&m->options, &m->stocks, &m->owners, &m->traders}) {
      f->copy->inTransaction = true;  // (1)
      t.files.push_back(f->copy);
    }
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

void changeMarket(MarketFiles& m, const std::function<void(MarketFiles&)>& change) {
  runTransaction(&m, [&] { change(m); });
}

std::string changeMarketUnlessRefused(MarketFiles& m, const std::function<std::string(MarketFiles&)>& change) {
  const bool outermost = !activeTransaction;
  std::string refused;
  try {
    runTransaction(&m, [&] {
      refused = change(m);
      // (6) A refusal is a rollback: whatever the change wrote before it refused goes too.
      if (!refused.empty() && outermost) throw RefusedChange{};
    });
  } catch (const RefusedChange&) {
  }
  return refused;
}

void changeMarketFiles(const std::function<void()>& change) { runTransaction(nullptr, change); }

bool recoverMarket() {
  rollBackIfARestoreFailed();
  if (!journalExists()) return false;
  MarketLock writing = lockMarketWrites();
  return rollBackJournal();
}

void refreshMarket(MarketFiles& m) {
  if (activeTransaction) return;  // the transaction's copies are the freshest there are
  if (recoverMarket()) m.rolledBack = true;
  MarketLock reading = lockMarketReads();
  // (5) A writer that died between our check and our lock left its journal: undo it first.
  if (journalExists()) {
    releaseMarketLock(reading);
    if (recoverMarket()) m.rolledBack = true;
    reading = lockMarketReads();
  }
  loadMainFiles(m);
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
