#include "market/market_journal.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "market/byte_coding.h"
#include "market/file_io.h"
#include "market/market_files.h"
#include "platform/failure.h"

namespace {

constexpr char kMagic[8] = {'Q', 'X', 'J', 'O', 'U', 'R', 'N', 'L'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kSealOffset = 12;
constexpr std::size_t kBodyOffset = 20;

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

std::string inFolder(const std::string& folder, const std::string& name) {
  return folder == "." ? name : folder + "/" + name;
}

// Reads the body of a sealed journal; throws the damaged failure at the first thing out of place.
struct BodyReader {
  const Bytes& b;
  std::size_t at;
  const std::string& path;
  [[noreturn]] void bad(const std::string& what) const {
    throw Failure(FailureKind::damaged, kFailInputPastEnd,
                  path + ": " + what + " - the journal was not applied and nothing was changed");
  }
  void need(std::size_t n) const {
    if (at + n > b.size()) bad("the journal ends in the middle of a record");
  }
  std::uint64_t take(int bytes) {
    need(static_cast<std::size_t>(bytes));
    std::uint64_t v = 0;
    for (int k = 0; k < bytes; ++k) v |= static_cast<std::uint64_t>(b[at + k]) << (8 * k);
    at += static_cast<std::size_t>(bytes);
    return v;
  }
};

std::vector<JournalFile> decodeBody(const Bytes& b, const std::string& path) {
  BodyReader r{b, kBodyOffset, path};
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
  if (r.at != b.size()) r.bad("the journal goes on after its last record");
  return files;
}

}  // namespace

void writeJournal(const std::vector<JournalFile>& files, const std::string& folder) {
  Bytes b(kMagic, kMagic + sizeof kMagic);
  put32(b, kVersion);
  put32(b, 0);
  put32(b, 0);
  b.push_back(static_cast<std::uint8_t>(files.size()));
  b.push_back(static_cast<std::uint8_t>(files.size() >> 8));
  for (const JournalFile& f : files) {
    b.push_back(static_cast<std::uint8_t>(f.name.size()));
    b.insert(b.end(), f.name.begin(), f.name.end());
    put32(b, static_cast<std::uint32_t>(f.recordLength));
    put64(b, f.lengthBefore);
    put32(b, static_cast<std::uint32_t>(f.records.size()));
    for (const JournalRecord& r : f.records) {
      put32(b, static_cast<std::uint32_t>(r.record));
      b.insert(b.end(), r.before.begin(), r.before.end());
    }
  }
  const std::string path = inFolder(folder, kMarketJournalFileName);
  int opened;
  do {
    opened = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0660);
  } while (opened < 0 && errno == EINTR);
  if (opened < 0) throwErrnoFailure(errno, path);
  OpenFd fd(opened);
  try {
    writeBytesAt(fd.fd, b.data(), b.size(), 0, path);
    syncFile(fd.fd, path);
    // Sealed only once the body is on the disk: an unsealed journal belongs to a
    // transaction that never wrote a data record.
    Bytes seal;
    put32(seal, static_cast<std::uint32_t>(b.size() - kBodyOffset));
    put32(seal, fnv1aChecksum(b.data() + kBodyOffset, b.size() - kBodyOffset));
    writeBytesAt(fd.fd, seal.data(), seal.size(), static_cast<off_t>(kSealOffset), path);
    syncFile(fd.fd, path);
  } catch (...) {
    // Nothing of the data was written yet: a journal that could not be finished goes.
    (void)unlink(path.c_str());
    throw;
  }
  syncFolder(folder);
}

void removeJournal(const std::string& folder) {
  const std::string path = journalPath(folder);
  if (unlink(path.c_str()) != 0 && errno != ENOENT) throwErrnoFailure(errno, path);
  syncFolder(folder);
}

bool journalExists(const std::string& folder) {
  struct stat st{};
  return stat(journalPath(folder).c_str(), &st) == 0;
}

void restoreFile(int fd, const JournalFile& file, const std::string& path) {
  for (const JournalRecord& r : file.records) {
    writeBytesAt(fd, r.before.data(), r.before.size(),
                 static_cast<off_t>(r.record - 1) * file.recordLength, path);
  }
  if (ftruncate(fd, static_cast<off_t>(file.lengthBefore)) != 0) throwErrnoFailure(errno, path);
  syncFile(fd, path);
}

bool rollBackJournal(const std::string& folder) {
  const std::string path = journalPath(folder);
  Bytes b;
  {
    OpenFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.fd < 0) {
      if (errno == ENOENT) return false;
      throwErrnoFailure(errno, path);
    }
    struct stat st{};
    if (fstat(fd.fd, &st) == 0) b = readFileBytes(fd.fd, static_cast<std::size_t>(st.st_size), path);
  }
  const std::size_t magicSeen = std::min(b.size(), sizeof kMagic);
  if (std::memcmp(b.data(), kMagic, magicSeen) != 0) {
    throw Failure(FailureKind::damaged, kFailInputPastEnd,
                  path + ": not a journal of this market - it was not applied and nothing was changed");
  }
  auto get32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24);
  };
  const bool sealed = b.size() >= kBodyOffset && get32(kSealOffset) != 0;
  if (!sealed) {
    // Its transaction died before its first data write: the files are as they were.
    removeJournal(folder);
    return true;
  }
  if (get32(8) != kVersion || get32(kSealOffset) != b.size() - kBodyOffset ||
      get32(16) != fnv1aChecksum(b.data() + kBodyOffset, b.size() - kBodyOffset)) {
    throw Failure(FailureKind::damaged, kFailInputPastEnd,
                  path + ": the journal is damaged - it was not applied and nothing was changed");
  }
  const std::vector<JournalFile> files = decodeBody(b, path);
  for (const JournalFile& f : files) {
    const std::string dataPath = findFileIgnoringCase(f.name, folder);
    OpenFd data(open(dataPath.c_str(), O_RDWR | O_CLOEXEC));
    if (data.fd < 0) throwErrnoFailure(errno, dataPath);
    restoreFile(data.fd, f, dataPath);
  }
  removeJournal(folder);
  return true;
}
