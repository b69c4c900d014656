#include "market/market_transaction.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "market/file_io.h"
#include "market/market_journal.h"
#include "market/market_lock.h"
#include "platform/failure.h"

namespace {

struct Transaction {
  std::vector<std::shared_ptr<FileCopy>> files;
};

Transaction* activeTransaction = nullptr;

// Test hooks, inert unless set: the k-th data write of this process's commits
// kills it right after (QXJORVO_TEST_KILL_AFTER_WRITE=k) or fails as a full
// disk instead (QXJORVO_TEST_FAIL_AT_WRITE=k). Writes are counted from the
// commit that first sees the present settings.
struct WriteHooks {
  std::string setting;
  long killAfter = 0;
  long failAt = 0;
  long written = 0;
};

long numberIn(const char* text) { return text && *text ? std::strtol(text, nullptr, 10) : 0; }

WriteHooks& hooks() {
  static WriteHooks h;
  const char* kill = std::getenv("QXJORVO_TEST_KILL_AFTER_WRITE");
  const char* fail = std::getenv("QXJORVO_TEST_FAIL_AT_WRITE");
  const std::string setting = std::string(kill ? kill : "") + "/" + (fail ? fail : "");
  if (setting != h.setting) {
    h.setting = setting;
    h.killAfter = numberIn(kill);
    h.failAt = numberIn(fail);
    h.written = 0;
  }
  return h;
}

void writeData(WriteHooks& h, const FileCopy& f, std::size_t from, std::size_t length) {
  ++h.written;
  if (h.written == h.failAt) throwErrnoFailure(ENOSPC, f.path);
  writeBytesAt(f.fd, f.bytes.data() + from, length, static_cast<off_t>(from), f.path);
  if (h.written == h.killAfter) raise(SIGKILL);
}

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
  const std::size_t length = static_cast<std::size_t>(f.recordLength);
  forChangedRuns(f, [&](int first, int last) {
    for (int n = first; n <= last; ++n) {
      const std::size_t start = static_cast<std::size_t>(n - 1) * length;
      if (start + length > f.sizeOnDisk) break;  // new at the end: the length before undoes it
      j.records.push_back({n, Bytes(f.before.begin() + static_cast<std::ptrdiff_t>(start),
                                    f.before.begin() + static_cast<std::ptrdiff_t>(start + length))});
    }
  });
  return j;
}

void endTransaction(Transaction& t, bool committed) {
  for (const auto& f : t.files) {
    if (committed) {
      f->sizeOnDisk = f->bytes.size();
    } else if (!f->changed.empty()) {
      f->bytes = std::move(f->before);
    }
    f->before.clear();
    f->changed.clear();
    f->inTransaction = false;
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
  WriteHooks& h = hooks();
  try {
    for (FileCopy* f : changed) {
      const std::size_t length = static_cast<std::size_t>(f->recordLength);
      forChangedRuns(*f, [&](int first, int last) {
        writeData(h, *f, static_cast<std::size_t>(first - 1) * length, static_cast<std::size_t>(last - first + 1) * length);
      });
    }
    for (FileCopy* f : changed) syncFile(f->fd, f->path);
  } catch (...) {
    // Put the old bytes back now; if even that fails the journal stays for the next program.
    try {
      for (std::size_t k = 0; k < changed.size(); ++k) restoreFile(changed[k]->fd, journal[k], changed[k]->path);
      removeJournal();
    } catch (...) {
    }
    throw;
  }
  removeJournal();
}

// Loads the four main files whole into fresh copies and reads their counts.
void loadMainFiles(MarketFiles& m) {
  for (RecordFile* f : {&m.options, &m.stocks, &m.owners, &m.traders}) readWholeFile(*f);
  readCachedCounts(m);
}

}  // namespace

bool inMarketTransaction() { return activeTransaction != nullptr; }

void putIntoCopy(FileCopy& copy, int record, const Bytes& bytes) {
  const std::size_t length = static_cast<std::size_t>(copy.recordLength);
  const std::size_t start = static_cast<std::size_t>(record - 1) * length;
  if (copy.inTransaction) {
    if (copy.changed.empty()) copy.before = copy.bytes;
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
  f.copy->inTransaction = true;
  activeTransaction->files.push_back(f.copy);
}

namespace {

void runTransaction(MarketFiles* m, const std::function<void()>& change) {
  if (activeTransaction) {
    change();
    return;
  }
  MarketLock writing = lockMarketWrites();
  const bool rolledBack = rollBackJournal();
  Transaction t;
  if (m) {
    loadMainFiles(*m);
    if (rolledBack) m->rolledBack = true;
    for (RecordFile* f : {&m->options, &m->stocks, &m->owners, &m->traders}) {
      f->copy->inTransaction = true;
      t.files.push_back(f->copy);
    }
  }
  activeTransaction = &t;
  try {
    change();
    activeTransaction = nullptr;
    commit(t);
  } catch (...) {
    activeTransaction = nullptr;
    endTransaction(t, false);
    throw;
  }
  endTransaction(t, true);
}

}  // namespace

void changeMarket(MarketFiles& m, const std::function<void(MarketFiles&)>& change) {
  runTransaction(&m, [&] { change(m); });
}

void changeMarketFiles(const std::function<void()>& change) { runTransaction(nullptr, change); }

bool recoverMarket() {
  if (!journalExists()) return false;
  MarketLock writing = lockMarketWrites();
  return rollBackJournal();
}

void refreshMarket(MarketFiles& m) {
  if (activeTransaction) return;  // the transaction's copies are the freshest there are
  if (recoverMarket()) m.rolledBack = true;
  MarketLock reading = lockMarketReads();
  // A writer that died between our check and our lock left its journal: undo it first.
  if (journalExists()) {
    releaseMarketLock(reading);
    if (recoverMarket()) m.rolledBack = true;
    reading = lockMarketReads();
  }
  loadMainFiles(m);
}
