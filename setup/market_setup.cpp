#include "setup/market_setup.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "market/market_files.h"
#include "market/market_lock.h"
#include "platform/failure.h"
#include "platform/local_console.h"
#include "platform/random.h"
#include "setup/company_list.h"
#include "setup/initial_files.h"
#include "setup/setup_dialogue.h"
#include "setup/stock_file.h"

namespace {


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

void createDataFiles(const std::string& password, const CompanyList& list) {
  const ClockReading now = readClock();
  createStockFile(password, now, list.companies, randomInt);
  consolePrintLine("Creating QXTRADER.dat  <--- Quarn Street player file.");
  createTraderFile();
  consolePrintLine("Creating QXOWNERS.dat  <--- Stock ownership file.");
  createOwnersFile();
  consolePrintLine("Creating QXOPTION.dat  <--- Options ownership file.");
  createOptionsFile();
  consolePrintLine("Creating QXSMSG.dat  <--- Sysop message file.");
  createSysopLog(now);
  consolePrintLine("Creating QXPMSG.dat  <--- Player message file.");
  createBrokerMessageFile();
  consolePrintLine("Creating QXNEWS.dat  <--- News message file.");
  createNewsFile();
}

}  // namespace

int runMarketSetup() {
  RawModeGuard raw;
  showOpeningScreen();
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
  // The game or maintenance may not have the files open while they are replaced.
  const std::optional<MarketLock> lock = tryLockMarket();
  if (!lock) {
    consolePrintLine("The market is in use by another program: no data file was created or changed.", kLightRed);
    return 1;
  }
  consolePrint("Loading QXSETUP.ini...");
  const CompanyList list = parseCompanyList(*listText);
  consolePrint(std::string(list.companies.size(), '.'));
  consolePrintLine();
  reportRefusedEntries(list);
  try {
    createDataFiles(*password, list);
  } catch (const Failure& f) {
    consolePrintLine();
    consolePrintLine(std::string("Setup failed: ") + f.what(), kLightRed);
    return 1;
  }
  consolePrintLine();
  consolePrintLine("Initialization completed", kLightRed);
  consoleBell();
  return 0;
}
