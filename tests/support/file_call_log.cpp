/*
 * Stands between the program and the system's file calls: each recording function does the real
 * call and hands a FileCall to note, which stores it in memory, in a file, or both, as the shared
 * recording says. The start functions reset that state before they install the recording calls,
 * and the stop function takes the calls out before it clears the state. A log written to a file is
 * a plain run of encoded calls, which readFileCallLog decodes in the same field order.
 */
#include "tests/support/file_call_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "platform/file_system.h"

namespace {

// The state of the one recording a process can have. A null log and a streamFd of -1 mean that
// destination is not used.
struct Recording {
  FileCallLog* log = nullptr;
  int streamFd = -1;
  int failWriteAt = 0;
  int writes = 0;
};

Recording recording;

// Strips each leading "./", so "././a.dat" and "a.dat" are logged under one name. A bare "./" is
// left as it is, since stripping it would leave an empty path.
std::string relative(const char* path) {
  std::string p = path;
  while (p.size() > 2 && p.compare(0, 2, "./") == 0) p.erase(0, 2);
  return p;
}

// Low byte first whatever the machine: 0x0102 in 4 bytes is 02 01 00 00.
void put(LoggedBytes& out, std::uint64_t v, int bytes) {
  for (int k = 0; k < bytes; ++k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}
void putText(LoggedBytes& out, const std::string& s) {
  // The length goes first, so a path needs no end mark and an empty one takes just four zero
  // bytes.
  put(out, s.size(), 4);
  out.insert(out.end(), s.begin(), s.end());
}

// The order and widths here must match the reading in readFileCallLog. There is no version or
// separator between calls, so a field changed on one side alone shifts everything after it.
LoggedBytes encode(const FileCall& c) {
  LoggedBytes out;
  put(out, static_cast<std::uint8_t>(c.kind), 1);
  // A descriptor of -1 is stored as FFFFFFFF and becomes -1 again through the signed cast on
  // reading.
  put(out, static_cast<std::uint32_t>(c.fd), 4);
  put(out, static_cast<std::uint32_t>(c.fd2), 4);
  put(out, static_cast<std::uint32_t>(c.flags), 4);
  put(out, c.created ? 1 : 0, 1);
  putText(out, c.path);
  putText(out, c.path2);
  put(out, static_cast<std::uint64_t>(c.offset), 8);
  put(out, c.bytes.size(), 4);
  out.insert(out.end(), c.bytes.begin(), c.bytes.end());
  return out;
}

// Uses ::write directly, so the log's own writes are neither recorded nor counted towards
// failWriteAt.
void note(FileCall c) {
  if (recording.streamFd >= 0) {
    const LoggedBytes b = encode(c);
    std::size_t done = 0;
    while (done < b.size()) {
      const ssize_t n = ::write(recording.streamFd, b.data() + done, b.size() - done);
      // An interrupted write is tried again, and a partial one goes on from done; another failure
      // gives up on this call's record without telling the program.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
  }
  if (recording.log) recording.log->push_back(std::move(c));
}

const FileCalls& real() { return systemFileCalls(); }

int recordOpen(const char* path, int flags, unsigned mode) {
  struct stat st{};
  // Must be asked before the open, which may itself create the file. lstat does not follow links,
  // so a symbolic link counts as existing even when its target is missing.
  const bool existed = ::lstat(path, &st) == 0;
  const int fd = real().open(path, flags, mode);
  if (fd < 0) return fd;
  // Looking up and noting may change errno; the program gets back the value the open left.
  const int err = errno;
  FileCall c;
  c.kind = FileCallKind::open;
  c.fd = fd;
  c.flags = flags;
  c.created = !existed;
  c.path = relative(path);
  note(std::move(c));
  errno = err;
  return fd;
}

int recordDuplicate(int fd) {
  const int copy = real().duplicate(fd);
  if (copy >= 0) note(FileCall{FileCallKind::duplicate, fd, copy, 0, false, "", "", 0, {}});
  return copy;
}

int recordClose(int fd) {
  // Noted before the real close, because afterwards the system may hand the same number to another
  // open, whose record could then come first in the log.
  note(FileCall{FileCallKind::close, fd, -1, 0, false, "", "", 0, {}});
  return real().close(fd);
}

ssize_t recordWriteAt(int fd, const void* from, std::size_t length, off_t offset) {
  // Counts attempts from 1, so a failWriteAt of 0 matches none. With 2, the second write returns
  // -1 with ENOSPC, writes nothing and is not logged, and the third goes through again.
  if (++recording.writes == recording.failWriteAt) {
    errno = ENOSPC;
    return -1;
  }
  const ssize_t put = real().writeAt(fd, from, length, offset);
  if (put > 0) {
    const auto* p = static_cast<const std::uint8_t*>(from);
    // Logs the bytes the system took, not those asked for: if 100 of 512 were written, the record
    // holds 100.
    note(FileCall{FileCallKind::write, fd, -1, 0, false, "", "", offset, LoggedBytes(p, p + put)});
  }
  return put;
}

int recordTruncate(int fd, off_t length) {
  const int rc = real().truncate(fd, length);
  // The new length travels in the offset field.
  if (rc == 0) note(FileCall{FileCallKind::truncate, fd, -1, 0, false, "", "", length, {}});
  return rc;
}

int recordSync(int fd) {
  const int rc = real().sync(fd);
  if (rc == 0) note(FileCall{FileCallKind::sync, fd, -1, 0, false, "", "", 0, {}});
  return rc;
}

int recordSyncFolder(const char* folder) {
  const int rc = real().syncFolder(folder);
  // A call on a folder or path has no descriptor, so both are -1.
  if (rc == 0) note(FileCall{FileCallKind::syncFolder, -1, -1, 0, false, relative(folder), "", 0, {}});
  return rc;
}

int recordRename(const char* from, const char* to) {
  const int rc = real().rename(from, to);
  if (rc == 0) note(FileCall{FileCallKind::rename, -1, -1, 0, false, relative(from), relative(to), 0, {}});
  return rc;
}

int recordUnlink(const char* path) {
  const int rc = real().unlink(path);
  if (rc == 0) note(FileCall{FileCallKind::unlink, -1, -1, 0, false, relative(path), "", 0, {}});
  return rc;
}

int recordLink(const char* existing, const char* added) {
  const int rc = real().link(existing, added);
  if (rc == 0) note(FileCall{FileCallKind::link, -1, -1, 0, false, relative(existing), relative(added), 0, {}});
  return rc;
}

int recordMakeFolder(const char* path, unsigned mode) {
  const int rc = real().makeFolder(path, mode);
  if (rc == 0) note(FileCall{FileCallKind::makeFolder, -1, -1, 0, false, relative(path), "", 0, {}});
  return rc;
}

// Reading and listing change nothing on the disk, so they pass straight through unrecorded.
ssize_t passReadAt(int fd, void* into, std::size_t length, off_t offset) { return real().readAt(fd, into, length, offset); }
int passList(const char* folder, std::vector<std::string>& names) { return real().list(folder, names); }

// Constant: in place before any program's start-up code can want it.
constexpr FileCalls kRecordingCalls{recordOpen,   recordDuplicate,  recordClose,      passReadAt,   recordWriteAt,
                                    recordTruncate, recordSync,     recordSyncFolder, recordRename, recordUnlink,
                                    recordLink,   recordMakeFolder, passList};

// Walks the encoded bytes from the front. It holds a reference, so the bytes must outlive it.
struct Reader {
  const LoggedBytes& b;
  std::size_t at = 0;
  bool more() const { return at < b.size(); }
  std::uint64_t take(int bytes) {
    std::uint64_t v = 0;
    // Stops at the end of the data; the bytes not there count as zero.
    for (int k = 0; k < bytes && at < b.size(); ++k) v |= static_cast<std::uint64_t>(b[at++]) << (8 * k);
    return v;
  }
  LoggedBytes run(std::size_t n) {
    // Cuts a length that runs past the end, so a log broken off in mid-record gives a shortened
    // last call instead of a read out of bounds.
    n = std::min(n, b.size() - at);
    LoggedBytes r(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
    return r;
  }
  std::string text() {
    const LoggedBytes r = run(take(4));
    return std::string(r.begin(), r.end());
  }
};

}  // namespace

void startRecordingFileCalls(FileCallLog& log, int failWriteAt) {
  // Starts the write count at 0 again, so failWriteAt counts from this start.
  recording = Recording{};
  recording.log = &log;
  recording.failWriteAt = failWriteAt;
  useFileCalls(kRecordingCalls);
}

void startRecordingFileCallsTo(const std::string& path, int failWriteAt) {
  recording = Recording{};
  // O_TRUNC drops an earlier log, and O_CLOEXEC keeps the descriptor out of programs this one
  // executes.
  recording.streamFd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
  recording.failWriteAt = failWriteAt;
  useFileCalls(kRecordingCalls);
}

void stopRecordingFileCalls() {
  // The system's calls go back in first, so that no call is noted on a closed stream or into a log
  // that is gone.
  useFileCalls(systemFileCalls());
  if (recording.streamFd >= 0) ::close(recording.streamFd);
  recording = Recording{};
}

FileCallLog readFileCallLog(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as no bytes and gives an empty log.
  const LoggedBytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  FileCallLog log;
  Reader r{b};
  while (r.more()) {
    FileCall c;
    c.kind = static_cast<FileCallKind>(r.take(1));
    c.fd = static_cast<int>(static_cast<std::int32_t>(r.take(4)));
    c.fd2 = static_cast<int>(static_cast<std::int32_t>(r.take(4)));
    c.flags = static_cast<int>(r.take(4));
    c.created = r.take(1) != 0;
    c.path = r.text();
    c.path2 = r.text();
    c.offset = static_cast<std::int64_t>(r.take(8));
    // The length is taken before the run it measures, as encode wrote them.
    c.bytes = r.run(r.take(4));
    log.push_back(std::move(c));
  }
  return log;
}
