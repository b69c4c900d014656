#include "market/market_journal.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cassert>
#include <cerrno>

#include "market/file_io.h"
#include "market/market_file_names.h"
#include "market/sealed_envelope.h"
#include "platform/failure.h"

namespace {

constexpr char kMagic[8] = {'Q', 'X', 'J', 'O', 'U', 'R', 'N', 'L'};
constexpr std::uint32_t kVersion = 1;
// A journal at rest keeps its length, cut back to this after a big change (a
// maintenance run).
constexpr std::size_t kLengthKeptAtRest = 64 * 1024;
// A shorter file is filled out to one block of the file system once: a door's
// journal then overwrites bytes the file already has, and its syncs need not
// wait for the file system to record a new length.
constexpr std::size_t kLengthFilledOut = 4096;

// The files a journal may name, with their record lengths: nothing else is ever written back.
struct KnownFile {
  const char* name;
  int recordLength;
};
constexpr KnownFile kKnownFiles[] = {
    {kStocksFileName, kStockRecordLength},         {kTradersFileName, kTraderRecordLength},
    {kOwnersFileName, kOwnerRecordLength},         {kOptionsFileName, kOptionRecordLength},
    {kBrokerMessagesFileName, kBrokerMessageRecordLength}, {kSysopLogFileName, kLogLineRecordLength},
    {kNewsFileName, kLogLineRecordLength},
};

void put32(Bytes& b, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}
void put64(Bytes& b, std::uint64_t v) {
  for (int k = 0; k < 8; ++k) b.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}

std::string journalPath(const std::string& folder) { return findFileIgnoringCase(kMarketJournalFileName, folder); }

[[noreturn]] void refuse(const std::string& path, const std::string& what) {
  throw Failure(FailureKind::damaged, kFailInputPastEnd, path + ": " + what + " - it was not applied and nothing was changed");
}

// Reads the body of a sealed journal; refuses at the first thing out of place.
struct BodyReader {
  const Bytes& b;
  std::size_t at;
  std::size_t end;
  const std::string& path;
  [[noreturn]] void bad(const std::string& what) const { refuse(path, what); }
  void need(std::size_t n) const {
    if (at + n > end) bad("the journal ends in the middle of a record");
  }
  std::uint64_t take(int bytes) {
    need(static_cast<std::size_t>(bytes));
    std::uint64_t v = 0;
    for (int k = 0; k < bytes; ++k) v |= static_cast<std::uint64_t>(b[at + static_cast<std::size_t>(k)]) << (8 * k);
    at += static_cast<std::size_t>(bytes);
    return v;
  }
};

// Header and body in one buffer of the length they need: a maintenance run's
// journal holds megabytes of before-images, copied once.
Bytes unsealedJournal(const std::vector<JournalImages>& files) {
  std::size_t length = kEnvelopeHeaderLength + 2;
  for (const JournalImages& f : files) {
    length += 1 + f.name.size() + 4 + 8 + 4 + f.records.size() * (4 + static_cast<std::size_t>(f.recordLength));
  }
  Bytes b;
  b.reserve(length);
  b.resize(kEnvelopeHeaderLength);
  putUnsealedHeader(b, kMagic, kVersion);
  b.push_back(static_cast<std::uint8_t>(files.size()));
  b.push_back(static_cast<std::uint8_t>(files.size() >> 8));
  for (const JournalImages& f : files) {
    assert(f.records.size() == f.images.size());
    b.push_back(static_cast<std::uint8_t>(f.name.size()));
    b.insert(b.end(), f.name.begin(), f.name.end());
    put32(b, static_cast<std::uint32_t>(f.recordLength));
    put64(b, f.lengthBefore);
    put32(b, static_cast<std::uint32_t>(f.records.size()));
    for (std::size_t k = 0; k < f.records.size(); ++k) {
      put32(b, static_cast<std::uint32_t>(f.records[k]));
      b.insert(b.end(), f.images[k], f.images[k] + f.recordLength);
    }
  }
  assert(b.size() == length);
  return b;
}

// The journal opened for writing; made when missing, and then its folder
// entry synced before any data write can depend on it.
int openJournalForWriting(const std::string& folder) {
  const std::string path = journalPath(folder);
  const int fd = fileCalls().open(path.c_str(), O_RDWR | O_CLOEXEC, 0);
  if (fd >= 0) return fd;
  if (errno != ENOENT) throwErrnoFailure(errno, path);
  const int made = openFile(path, O_RDWR | O_CREAT, 0660);
  syncFolder(folder);
  return made;
}

void zeroHeader(int fd, const std::string& path) {
  const Bytes zeros(kEnvelopeHeaderLength, 0);
  writeBytesAt(fd, zeros.data(), zeros.size(), 0, path);
  syncFile(fd, path);
}

}  // namespace

std::vector<JournalImages> imagesOf(const std::vector<JournalFile>& files) {
  std::vector<JournalImages> views;
  for (const JournalFile& f : files) {
    JournalImages v{f.name, f.recordLength, f.lengthBefore, {}, {}};
    for (const JournalRecord& r : f.records) {
      assert(r.before.size() == static_cast<std::size_t>(f.recordLength));
      v.records.push_back(r.record);
      v.images.push_back(r.before.data());
    }
    views.push_back(std::move(v));
  }
  return views;
}

Bytes encodeJournal(const std::vector<JournalImages>& files) {
  Bytes b = unsealedJournal(files);
  putSeal(b);
  return b;
}

std::vector<JournalFile> decodeJournalBody(const Bytes& b, std::size_t bodyLength, const std::string& path) {
  BodyReader r{b, kEnvelopeHeaderLength, kEnvelopeHeaderLength + bodyLength, path};
  std::vector<JournalFile> files(r.take(2));
  for (JournalFile& f : files) {
    const std::size_t nameLength = r.take(1);
    r.need(nameLength);
    f.name.assign(b.begin() + static_cast<std::ptrdiff_t>(r.at),
                  b.begin() + static_cast<std::ptrdiff_t>(r.at + nameLength));
    r.at += nameLength;
    f.recordLength = static_cast<int>(r.take(4));
    bool known = false;
    for (const KnownFile& k : kKnownFiles) {
      known = known || (strcasecmp(k.name, f.name.c_str()) == 0 && k.recordLength == f.recordLength);
    }
    if (!known) r.bad("names " + f.name + ", not one of the market's data files");
    f.lengthBefore = r.take(8);
    f.records.resize(r.take(4));
    for (JournalRecord& rec : f.records) {
      rec.record = static_cast<int>(r.take(4));
      const std::size_t length = static_cast<std::size_t>(f.recordLength);
      if (rec.record < 1 || static_cast<std::uint64_t>(rec.record) * length > f.lengthBefore) {
        r.bad("holds record " + std::to_string(rec.record) + " of " + f.name + " beyond its length");
      }
      r.need(length);
      rec.before.assign(b.begin() + static_cast<std::ptrdiff_t>(r.at),
                        b.begin() + static_cast<std::ptrdiff_t>(r.at + length));
      r.at += length;
    }
  }
  if (r.at != r.end) r.bad("the journal goes on after its last record");
  return files;
}

void writeJournal(const std::vector<JournalImages>& files, const std::string& folder) {
  Bytes b = unsealedJournal(files);
  const Bytes seal = envelopeSeal(b);
  const std::string path = journalPath(folder);
  OpenFd fd(openJournalForWriting(folder));
  try {
    // Zeros after the body mean nothing (see the header).
    if (b.size() < kLengthFilledOut && openFileSize(fd.fd, path) < kLengthFilledOut) b.resize(kLengthFilledOut, 0);
    writeBytesAt(fd.fd, b.data(), b.size(), 0, path);
    syncFile(fd.fd, path);
    // Sealed only once the body is on the disk (invariant 2 of
    // market_store.cpp): a journal without its seal belongs to a
    // transaction that never wrote a data record, and a sealed one whose body
    // does not match its seal was damaged afterwards.
    writeBytesAt(fd.fd, seal.data(), seal.size(), static_cast<off_t>(kEnvelopeSealOffset), path);
    syncFile(fd.fd, path);
  } catch (...) {
    // Nothing of the data was written yet: a journal that could not be finished goes to rest.
    try {
      zeroHeader(fd.fd, path);
    } catch (const Failure&) {
      (void)fileCalls().unlink(path.c_str());
    }
    throw;
  }
}

void putJournalToRest(const std::string& folder) {
  const std::string path = journalPath(folder);
  OpenFd fd(openFile(path, O_RDWR));
  zeroHeader(fd.fd, path);
  // Zeroed and synced, the rest is of no account: losing this cut costs nothing.
  if (openFileSize(fd.fd, path) > kLengthKeptAtRest) truncateFile(fd.fd, static_cast<off_t>(kLengthKeptAtRest), path);
}

bool journalExists(const std::string& folder) {
  const std::string path = journalPath(folder);
  const int opened = fileCalls().open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (opened < 0) return false;
  OpenFd fd(opened);
  Bytes header(kEnvelopeHeaderLength);
  header.resize(readBytesAt(fd.fd, header.data(), header.size(), 0, path));
  for (std::uint8_t c : header) {
    if (c != 0) return true;
  }
  return false;
}

void restoreFile(int fd, const JournalImages& file, const std::string& path) {
  for (std::size_t k = 0; k < file.records.size(); ++k) {
    writeBytesAt(fd, file.images[k], static_cast<std::size_t>(file.recordLength),
                 static_cast<off_t>(file.records[k] - 1) * file.recordLength, path);
  }
  truncateFile(fd, static_cast<off_t>(file.lengthBefore), path);
  syncFile(fd, path);
}

bool rollBackJournal(const std::string& folder) {
  const std::string path = journalPath(folder);
  const int opened = fileCalls().open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (opened < 0) {
    if (errno == ENOENT) return false;
    throwErrnoFailure(errno, path);
  }
  Bytes b(kEnvelopeHeaderLength);
  {
    OpenFd fd(opened);
    // A header of zeros (at rest, the usual case) needs no more reading.
    b.resize(readBytesAt(fd.fd, b.data(), b.size(), 0, path));
    if (std::all_of(b.begin(), b.end(), [](std::uint8_t c) { return c == 0; })) return false;
    b = readWholeFileBytes(fd.fd, path);
  }
  const OpenedEnvelope e = openEnvelope(b, kMagic, kVersion, true);
  switch (e.state) {
    case EnvelopeState::foreign:
      refuse(path, "not a journal of this market");
    case EnvelopeState::damaged:
      refuse(path, "the journal is damaged");
    case EnvelopeState::unsealed:
      if (!journalExists(folder)) return false;
      // Its transaction died before its first data write: the files are as they were.
      putJournalToRest(folder);
      return true;
    case EnvelopeState::sealed:
      break;
  }
  const std::vector<JournalFile> decoded = decodeJournalBody(b, e.bodyLength, path);
  for (const JournalImages& f : imagesOf(decoded)) {
    const std::string dataPath = findFileIgnoringCase(f.name, folder);
    OpenFd data(openFile(dataPath, O_RDWR));
    restoreFile(data.fd, f, dataPath);
  }
  // Invariant 3 (market_store.cpp): every file is back and synced
  // before the journal stops saying so; cut short here, the same is done again.
  putJournalToRest(folder);
  return true;
}
