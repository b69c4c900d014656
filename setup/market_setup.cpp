#include "setup/market_setup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "market/market.h"
#include "market/market_lock.h"
#include "market/market_switch.h"
#include "market/new_market.h"
#include "platform/failure.h"
#include "platform/file_system.h"
#include "platform/local_console.h"
#include "platform/random.h"
#include "platform/replace_file.h"
#include "setup/company_list.h"
#include "setup/setup_dialogue.h"
#include "setup/starting_market.h"

namespace {

const char* const kNothingChanged = "No data file was created or changed.";

// The whole company list, or nothing when it cannot be read.
std::optional<std::string> readCompanyListText() {
  std::ifstream in(findFileIgnoringCase(kCompanyListFileName), std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

void reportRefusedEntries(const CompanyList& list) {
  for (const RefusedEntry& r : list.refused) {
    consolePrintLine("Refused \"" + r.nameField + "\": " + r.reason, kLightRed);
  }
  setConsoleColour(kGrey);
}

// The market's data files as they are named here (any letter case).
std::vector<std::string> dataFilePaths() {
  std::vector<std::string> paths;
  for (const char* name : kDataFileNames) paths.push_back(findFileIgnoringCase(name));
  return paths;
}

bool isPresent(const std::string& path) {
  struct stat st{};
  return lstat(path.c_str(), &st) == 0;
}

// What is here before setup replaces it.
struct OldMarket {
  std::vector<std::string> files;    // the data files present
  std::optional<int> traders;        // those in play; nothing when the trader file cannot be read
  std::string unreadable;            // why not
};

// The old market's traders in play, from its trader file alone: setup says
// what it removes even when the other files are missing or damaged.
int tradersInPlay() {
  Market m;
  m.traderFile = openRecordFile(kTradersFileName, kTraderRecordLength, OpenMode::existing);
  readWholeFile(m.traderFile);
  const std::optional<Bytes> head = readRecordBytes(m.traderFile, 1);
  if (!head) return 0;
  m.traderHeader = decodeTraderFileHeader(*head);
  const std::vector<TraderRecord>& traders = allTraders(m);
  const auto inPlay = [](const TraderRecord& t) { return !t.isFree(); };
  return static_cast<int>(std::count_if(traders.begin(), traders.end(), inPlay));
}

OldMarket findOldMarket() {
  OldMarket old;
  for (const std::string& path : dataFilePaths()) {
    if (isPresent(path)) old.files.push_back(path);
  }
  if (old.files.empty()) return old;
  try {
    old.traders = tradersInPlay();
  } catch (const Failure& e) {
    old.unreadable = e.what();
  }
  return old;
}

std::string backupFolderName(const ClockReading& now) {
  char name[40];
  std::snprintf(name, sizeof name, "QXBACKUP-%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour,
                now.minute, now.second);
  std::string folder = name;
  for (int n = 2; isPresent(folder); ++n) folder = std::string(name) + "-" + std::to_string(n);
  return folder;
}

void tellAboutOldMarket(const OldMarket& old, const std::string& backup) {
  if (old.traders) {
    consolePrintLine("This folder holds a market with " + std::to_string(*old.traders) +
                         (*old.traders == 1 ? " trader" : " traders") + ": setup removes it and them.",
                     kYellow);
  } else {
    consolePrintLine("This folder holds a market whose traders cannot be counted (" + old.unreadable + ").", kYellow);
  }
  consolePrintLine("Its data files are kept in " + backup + "/ before the new ones are written.", kYellow);
  consolePrintLine("", kGrey);
}

// The old files linked (or copied, where links cannot be made) into `folder`,
// on the disk with the folder itself before anything of the new market is.
void keepOldFiles(const OldMarket& old, const std::string& folder) {
  namespace fs = std::filesystem;
  if (fileCalls().makeFolder(folder.c_str(), 0770) != 0) throwErrnoFailure(errno, folder);
  for (const std::string& path : old.files) {
    const std::string kept = folder + "/" + fs::path(path).filename().string();
    if (fileCalls().link(path.c_str(), kept.c_str()) == 0) continue;
    std::error_code error;
    fs::copy(path, kept, fs::copy_options::copy_symlinks, error);
    if (error) throw Failure(failureCodeForErrno(error.value()), kept + ": " + error.message());
    if (fs::is_symlink(kept)) continue;
    const int fd = openFile(kept, O_RDONLY);
    try {
      syncFile(fd, kept);
    } catch (...) {
      closeFile(fd);
      throw;
    }
    closeFile(fd);
  }
  syncFolder(folder);
  syncFolder(".");
}

// The lines that tell each data file as it is written; QXSTOCKS.dat's come as it is built.
const char* const kCreatingLines[] = {
    nullptr,
    "Creating QXTRADER.dat  <--- Quarn Street player file.",
    "Creating QXOWNERS.dat  <--- Stock ownership file.",
    "Creating QXOPTION.dat  <--- Options ownership file.",
    "Creating QXSMSG.dat  <--- Sysop message file.",
    "Creating QXPMSG.dat  <--- Player message file.",
    "Creating QXNEWS.dat  <--- News message file.",
};
static_assert(std::size(kCreatingLines) == std::size(kDataFileNames));

// All seven files under their temporary names, with the progress lines.
void createDataFiles(const std::vector<std::string>& paths, const std::string& password, const CompanyList& list,
                     const ClockReading& now) {
  std::vector<std::string> temporary;
  for (const std::string& path : paths) {
    temporary.push_back(createTemporaryFor(path, 0660));  // the stock file holds the editor password
  }
  const NewMarket market = startingMarket(password, now, list.companies, randomInt);
  writeNewMarket(market, temporary, [](std::size_t file) {
    // The line of QXSTOCKS.dat's dots ends once its records are written.
    if (file == 1) consolePrintLine("Trading began 60 days ago!");
    if (kCreatingLines[file]) consolePrintLine(kCreatingLines[file]);
  });
}

int failed(const std::string& what, const char* outcome = kNothingChanged) {
  consolePrintLine();
  consolePrintLine("Setup failed: " + what, kLightRed);
  consolePrintLine(outcome, kLightRed);
  return 1;
}

// What stopped programs left: a switch of an earlier setup is finished and a
// journal rolled back before the old market is counted and kept. False when
// the market cannot be opened safely (a damaged marker or journal): nothing is written then.
bool recoverOldMarket() {
  try {
    const bool finished = finishMarketSwitch();
    if (finished) consolePrintLine(kSwitchFinishedText, kYellow);
    const bool rolledBack = recoverMarket();
    if (rolledBack) consolePrintLine(kRolledBackText, kYellow);
    if (finished || rolledBack) setConsoleColour(kGrey);
  } catch (const Failure& f) {
    failed(f.what());
    return false;
  }
  return true;
}

}  // namespace

int runMarketSetup() {
  RawModeGuard raw;
  showOpeningScreen();
  // The game or maintenance may not have the files open while they are replaced;
  // held from before the first question to the end.
  const std::optional<MarketLock> lock = tryLockMarket();
  if (!lock) {
    consolePrintLine("The market is in use by another program: no data file was created or changed.", kLightRed);
    return 1;
  }
  if (!recoverOldMarket()) return 1;
  const ClockReading now = readClock();
  const OldMarket old = findOldMarket();
  const std::string backup = old.files.empty() ? "" : backupFolderName(now);
  if (!old.files.empty()) tellAboutOldMarket(old, backup);
  if (!askToContinue()) return 0;
  const std::optional<std::string> password = askEditorPassword(defaultEditorPassword());
  if (!password) {
    consolePrintLine("The console has gone: no data file was created or changed.", kLightRed);
    return 1;
  }
  // Checked before anything is written: without the list the old market stays as it was.
  const std::optional<std::string> listText = readCompanyListText();
  if (!listText) {
    consolePrintLine("Company list QXSETUP.ini not found: no data file was created or changed.", kLightRed);
    return 1;
  }
  consolePrint("Loading QXSETUP.ini...");
  const CompanyList list = parseCompanyList(*listText);
  consolePrint(std::string(list.companies.size(), '.'));
  consolePrintLine();
  if (!list.refused.empty()) {
    reportRefusedEntries(list);
    consolePrintLine("QXSETUP.ini has " + std::to_string(list.refused.size()) +
                         (list.refused.size() == 1 ? " refused entry" : " refused entries") +
                         ": mend it and run QXSETUP again. " + kNothingChanged,
                     kLightRed);
    return 1;
  }
  if (!old.files.empty()) {
    try {
      keepOldFiles(old, backup);
    } catch (const Failure& f) {
      std::error_code ignored;
      std::filesystem::remove_all(backup, ignored);
      return failed(f.what());
    }
  }
  const std::vector<std::string> paths = dataFilePaths();
  try {
    createDataFiles(paths, *password, list, now);
    switchToNewMarket(paths);
  } catch (const Failure& f) {
    // Past the commit point the new market stands: its files are not taken away.
    if (switchMarkerExists()) return failed(f.what(), "The next program to open the market puts the new data files in place.");
    removeTemporaryFiles(paths);
    return failed(f.what());
  }
  consolePrintLine();
  consolePrintLine("Initialization completed", kLightRed);
  consoleBell();
  return 0;
}
