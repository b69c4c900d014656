#include "market/market_switch.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "market/file_io.h"
#include "market/market_file_names.h"
#include "market/market_lock.h"
#include "market/sealed_envelope.h"
#include "platform/failure.h"
#include "platform/replace_file.h"

namespace {

constexpr char kMagic[8] = {'Q', 'X', 'S', 'W', 'I', 'T', 'C', 'H'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kDataFileCount = std::size(kDataFileNames);

std::string inFolder(const std::string& folder, const std::string& name) {
  return folder == "." ? name : folder + "/" + name;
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
  const std::string markerTemporary = temporaryNameFor(kSwitchMarkerFileName);
  for (const std::string& name : listFolder(folder)) {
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
  return left;
}

Bytes readMarker(const std::string& path) {
  struct stat st{};
  if (lstat(path.c_str(), &st) != 0) throwErrnoFailure(errno, path);
  // Setup writes the marker itself: a link or anything else there is not its.
  if (!S_ISREG(st.st_mode)) damaged(path, "not a switch marker of this market");
  OpenFd fd(openFile(path, O_RDONLY | O_NOFOLLOW));
  return readWholeFileBytes(fd.fd, path);
}

// The part of a switch after its commit point, done again from the start when cut short.
void completeSwitch(const std::vector<std::string>& names, const std::string& folder, const std::string& marker) {
  for (const std::string& name : names) putTemporaryFileInPlace(inFolder(folder, name));
  // Every file in place on the disk before the marker that says to put them there goes.
  syncFolder(folder);
  removeFile(marker);
  syncFolder(folder);
}

}  // namespace

Bytes encodeSwitchMarker(const std::vector<std::string>& names) {
  Bytes body;
  body.push_back(static_cast<std::uint8_t>(names.size()));
  for (const std::string& name : names) {
    body.push_back(static_cast<std::uint8_t>(name.size()));
    body.insert(body.end(), name.begin(), name.end());
  }
  return sealedEnvelope(kMagic, kVersion, body);
}

std::vector<std::string> decodeSwitchMarker(const Bytes& b, const std::string& path) {
  // Written whole beside its place and renamed: anything but a sealed marker is not one of setup's.
  const OpenedEnvelope e = openEnvelope(b, kMagic, kVersion, false);
  if (b.size() < sizeof kMagic || std::memcmp(b.data(), kMagic, sizeof kMagic) != 0) {
    damaged(path, "not a switch marker of this market");
  }
  if (e.state != EnvelopeState::sealed) damaged(path, "the switch marker is damaged");
  std::size_t at = kEnvelopeHeaderLength;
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
  // The temporary files' entries on the disk before the marker's: otherwise the
  // marker could outlive a power cut that the files it names do not.
  syncFolder(folder);
  // The commit point: once the marker is on the disk, the new market stands.
  const Bytes marker = encodeSwitchMarker(names);
  const std::string markerPath = inFolder(folder, kSwitchMarkerFileName);
  replaceFileWhole(markerPath, std::string(marker.begin(), marker.end()), 0660);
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
  for (const std::string& name : left.temporary) removeFile(inFolder(folder, name));
  syncFolder(folder);
  return false;
}
