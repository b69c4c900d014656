#include "market/market_switch.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "market/byte_coding.h"
#include "market/file_io.h"
#include "market/market_files.h"
#include "market/market_lock.h"
#include "platform/failure.h"
#include "platform/replace_file.h"

namespace {

constexpr char kMagic[8] = {'Q', 'X', 'S', 'W', 'I', 'T', 'C', 'H'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kBodyOffset = 20;
constexpr std::size_t kDataFileCount = std::size(kDataFileNames);

// Test hook, inert unless set: QXJORVO_TEST_KILL_AT_SWITCH_STEP=k kills the
// process right after step k of a switch: 1 the temporary files synced, 2 the
// marker in place, 3 ... 9 each file renamed, 10 the marker removed.
void switchStep(int step) {
  const char* setting = std::getenv("QXJORVO_TEST_KILL_AT_SWITCH_STEP");
  if (setting && std::strtol(setting, nullptr, 10) == step) raise(SIGKILL);
}

std::string inFolder(const std::string& folder, const std::string& name) {
  return folder == "." ? name : folder + "/" + name;
}

std::uint32_t get32(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                    static_cast<std::uint32_t>(b[at + 3]) << 24);
}

void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
}

[[noreturn]] void damaged(const std::string& path, const std::string& what) {
  throw Failure(FailureKind::damaged, kFailInputPastEnd,
                path + ": " + what + " - the switch to a new market was not finished and nothing was changed");
}

// The data file `name` is, or nothing.
const char* dataFileNamed(const std::string& name) {
  for (const char* known : kDataFileNames) {
    if (strcasecmp(known, name.c_str()) == 0) return known;
  }
  return nullptr;
}

// What a stopped setup may have left in the folder, as the entries are named there.
struct LeftBySetup {
  std::string marker;                // empty: none
  std::vector<std::string> temporary;  // temporary data files and the marker's own
};

LeftBySetup lookForSwitch(const std::string& folder) {
  LeftBySetup left;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return left;
  const std::string markerTemporary = temporaryNameFor(kSwitchMarkerFileName);
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (strcasecmp(name.c_str(), kSwitchMarkerFileName) == 0) {
      left.marker = name;
      continue;
    }
    const std::string suffix = temporaryNameFor("");
    const bool temporaryData = name.size() > suffix.size() &&
                               strcasecmp(name.c_str() + name.size() - suffix.size(), suffix.c_str()) == 0 &&
                               dataFileNamed(name.substr(0, name.size() - suffix.size()));
    if (temporaryData || strcasecmp(name.c_str(), markerTemporary.c_str()) == 0) left.temporary.push_back(name);
  }
  closedir(dir);
  return left;
}

Bytes readMarker(const std::string& path) {
  struct stat st{};
  if (lstat(path.c_str(), &st) != 0) throwErrnoFailure(errno, path);
  // Setup writes the marker itself: a link or anything else there is not its.
  if (!S_ISREG(st.st_mode)) damaged(path, "not a switch marker of this market");
  OpenFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (fd.fd < 0) throwErrnoFailure(errno, path);
  if (fstat(fd.fd, &st) != 0) throwErrnoFailure(errno, path);
  return readFileBytes(fd.fd, static_cast<std::size_t>(st.st_size), path);
}

// Steps 3 ... 10: the part of a switch after its commit point, done again from the start when cut short.
void completeSwitch(const std::vector<std::string>& names, const std::string& folder, const std::string& marker) {
  int step = 3;
  for (const std::string& name : names) {
    putTemporaryFileInPlace(inFolder(folder, name));
    switchStep(step++);
  }
  syncFolder(folder);
  if (unlink(marker.c_str()) != 0 && errno != ENOENT) throwErrnoFailure(errno, marker);
  syncFolder(folder);
  switchStep(10);
}

}  // namespace

Bytes encodeSwitchMarker(const std::vector<std::string>& names) {
  Bytes b(kMagic, kMagic + sizeof kMagic);
  b.resize(kBodyOffset, 0);
  put32(b, 8, kVersion);
  b.push_back(static_cast<std::uint8_t>(names.size()));
  for (const std::string& name : names) {
    b.push_back(static_cast<std::uint8_t>(name.size()));
    b.insert(b.end(), name.begin(), name.end());
  }
  put32(b, 12, static_cast<std::uint32_t>(b.size() - kBodyOffset));
  put32(b, 16, fnv1aChecksum(b.data() + kBodyOffset, b.size() - kBodyOffset));
  return b;
}

std::vector<std::string> decodeSwitchMarker(const Bytes& b, const std::string& path) {
  if (b.size() < sizeof kMagic || std::memcmp(b.data(), kMagic, sizeof kMagic) != 0) {
    damaged(path, "not a switch marker of this market");
  }
  if (b.size() < kBodyOffset || get32(b, 8) != kVersion || get32(b, 12) != b.size() - kBodyOffset ||
      get32(b, 16) != fnv1aChecksum(b.data() + kBodyOffset, b.size() - kBodyOffset)) {
    damaged(path, "the switch marker is damaged");
  }
  std::size_t at = kBodyOffset;
  const std::size_t count = b.size() > at ? b[at++] : 0;
  std::vector<std::string> names;
  std::vector<const char*> seen;
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t length = at < b.size() ? b[at++] : 0;
    if (length == 0 || at + length > b.size()) damaged(path, "the switch marker ends in the middle of a name");
    const std::string name(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
    const char* known = dataFileNamed(name);
    if (!known) damaged(path, "names " + name + ", not one of the market's data files");
    for (const char* s : seen) {
      if (s == known) damaged(path, "names " + name + " twice");
    }
    seen.push_back(known);
    names.push_back(name);
  }
  if (at != b.size()) damaged(path, "the switch marker goes on after its last name");
  if (names.size() != kDataFileCount) damaged(path, "names " + std::to_string(names.size()) + " data files, not 7");
  return names;
}

void switchToNewMarket(const std::vector<std::string>& names, const std::string& folder) {
  std::vector<std::string> paths;
  for (const std::string& name : names) paths.push_back(inFolder(folder, name));
  syncTemporaryFiles(paths);
  switchStep(1);
  // The commit point: once the marker is on the disk, the new market stands.
  const Bytes marker = encodeSwitchMarker(names);
  const std::string markerPath = inFolder(folder, kSwitchMarkerFileName);
  replaceFileWhole(markerPath, std::string(marker.begin(), marker.end()), 0660);
  switchStep(2);
  completeSwitch(names, folder, markerPath);
}

bool switchMarkerExists(const std::string& folder) { return !lookForSwitch(folder).marker.empty(); }

bool finishMarketSwitch(const std::string& folder) {
  const LeftBySetup seen = lookForSwitch(folder);
  if (seen.marker.empty() && seen.temporary.empty()) return false;
  // Two programs opening at once: one finishes, the other then finds nothing.
  MarketLock writing = lockMarketWrites(folder);
  const LeftBySetup left = lookForSwitch(folder);
  if (!left.marker.empty()) {
    const std::string path = inFolder(folder, left.marker);
    completeSwitch(decodeSwitchMarker(readMarker(path), path), folder, path);
    return true;
  }
  if (left.temporary.empty()) return false;
  // A setup that stopped before its commit point: the old market stands.
  for (const std::string& name : left.temporary) {
    const std::string path = inFolder(folder, name);
    if (unlink(path.c_str()) != 0 && errno != ENOENT) throwErrnoFailure(errno, path);
  }
  syncFolder(folder);
  return false;
}
