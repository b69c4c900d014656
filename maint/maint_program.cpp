#include "maint/maint_program.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "door/number_text.h"
#include "game/rules/ranking.h"
#include "maint/bulletins.h"
#include "maint/limit_warnings.h"
#include "market/market.h"
#include "maint/maint_run.h"
#include "maint/news_items.h"
#include "market/market_switch.h"
#include "market/news_ring.h"
#include "maint/pictures.h"
#include "market/broker_messages.h"
#include "market/maintenance_notice.h"
#include "market/market_lock.h"
#include "market/market_transaction.h"
#include "platform/failure.h"
#include "platform/local_console.h"
#include "web/site_writer.h"

namespace {

const char* const kDefaultBulletinName = "QXJORVO";
const char* const kVersion = kMaintenanceVersion;
const char* const kNothingChanged = " - nothing was changed";

void printBanner(const MaintConsole& con) {
  con.clearScreen();
  con.endLine();
  con.print(kGrey, "The ");
  con.print(kLightCyan, "Quarn Street ");
  con.print(kLightBlue, "Jorvo ");
  con.print(kGrey, "Stock Market Simulation");
  con.endLine();
  con.print(kGrey, "Quarn Street Jorvo Maintenance Utility v");
  con.print(kLightRed, kVersion);
  con.endLine();
  con.endLine();
}

std::string numberOf(double v) { return numberText(static_cast<float>(v)); }

void printStatusBlock(const MaintConsole& con, const Market& mk, int today) {
  const MarketHeader& h = mk.header;
  con.print(kGrey, "Companies Listed On Exchange:");
  con.print(kWhite, numberOf(h.companyCount));
  con.endLine();
  con.print(kGrey, " Days Since Last Maintenance:");
  con.print(kYellow, numberOf(today - h.lastMarketDay));
  con.endLine();
  con.print(kGrey, "Initial Year:");
  con.print(kLightGreen, numberOf(h.startYear));
  con.print(kGrey, " Initial Day:");
  con.print(kLightGreen, numberOf(h.startDay));
  con.endLine();
  con.print(kGrey, " Current Day:");
  con.print(kLightGreen, numberOf(today));
  con.print(kGrey, "   Game Days:");
  con.print(kWhite, numberOf(today - h.startDay));
  con.endLine();
  con.print(kGrey, "  Prime Rate:");
  con.print(kLightRed, primeRatePicture(primeRate(mk.index.primeRateStep)));
  con.endLine();
  con.print(kGrey, "");
  con.endLine();
}

// The message and news files must be there with their first record before
// anything is written.
void checkLineFile(const char* name, int recordLength) {
  RecordFile f = openRecordFile(name, recordLength, OpenMode::existing);
  if (!readRecordBytes(f, 1)) throw Failure(FailureKind::damaged, kFailInputPastEnd, f.path + ": no header record");
}

// Only when a file is near its limit, so a sound run looks as it always has.
void printLimitWarnings(const MaintConsole& con) {
  for (const std::string& warning : limitWarnings()) {
    con.print(kYellow, warning);
    con.endLine();
  }
  con.print(kGrey, "");
}

// Steps 6 to 11: everything that only a new day brings.
void runDailySteps(MaintRun& run, const MaintConsole& con) {
  Market& mk = run.market;
  run.show("Deleting Inactive Players...");
  deleteInactiveTraders(run);
  con.endLine();
  run.show("Packing Broker Messages...");
  packBrokerMessages();
  con.endLine();
  run.show("Checking For Expired Options...");
  expireOptions(run);
  con.endLine();
  run.show("Updating Stock Prices...");
  while (mk.header.lastMarketDay < static_cast<float>(run.today)) advanceMarketDay(run);
  con.endLine();
  run.show("Updating Player Records...");
  std::optional<BrokerMailbox> mailbox;
  run.sendMessage = [&](int trader, const std::string& text) {
    if (!mailbox) mailbox = openBrokerMailbox();
    sendBrokerMessage(*mailbox, trader, text);
  };
  updateTraderAccounts(run);
  mailbox.reset();
  run.sendMessage = nullptr;
  con.endLine();
  adjustPrimeRate(run);
}

// The whole run's changes to the data files, one transaction: a run stopped
// at any point leaves the market as it was before it, so that no day is ever
// counted without the interest, valuation, margin calls and ranking that
// follow it. Returns the ranking's head.
int changeMarketOfRun(MaintRun& run, const MaintConsole& con) {
  Market& mk = run.market;
  printStatusBlock(con, mk, run.today);
  if (mk.header.lastMarketDay != static_cast<float>(run.today)) runDailySteps(run, con);
  run.show("Ranking Players...");
  const int head = rankTraders(mk.traders, [&] { run.show("."); }, [&](int r) { saveTrader(mk, r); });
  con.endLine();
  return head;
}

// The folder of the market's web pages: QXMAINT_WEB_FOLDER, none when unset or empty.
std::string webFolderSetting() {
  const char* setting = std::getenv("QXMAINT_WEB_FOLDER");
  return setting ? setting : "";
}

// The web pages, from the market as committed; a failure is told and leaves
// the market and the bulletins as they are. Returns the run's exit status.
int writeWebPages(MaintRun& run, int head, const MaintConsole& con) {
  const std::string folder = webFolderSetting();
  if (folder.empty()) return 0;
  const Market& mk = run.market;
  run.show("Generating Web Pages...");
  try {
    const SiteMarket site{run.now, run.today, mk.header, mk.index, mk.companies, mk.traders, head, readNewsLines()};
    const SiteWritten written = writeMarketSite(folder, site);
    run.show(" " + std::to_string(written.files) + " files");
    con.endLine();
    return 0;
  } catch (const Failure& e) {
    con.endLine();
    con.print(kLightRed, std::string("The web pages were not written: ") + e.what());
    con.endLine();
    return kWebPagesFailedStatus;
  }
}

// `loaded` tells a failure in reading the market (nothing done yet) from one in the run.
int runOpenMarket(const std::string& bulletinName, const MaintConsole& con, Market& files,
                  const ClockReading& now, const RandomDraw& draw, bool& loaded) {
  std::optional<MaintRun> run;
  int head = 0;
  changeMarket(files, [&](Market& m) {
    decodeAllRecords(m);
    checkLineFile(kBrokerMessagesFileName, kBrokerMessageRecordLength);
    checkLineFile(kNewsFileName, kLogLineRecordLength);
    loaded = true;
    run.emplace(MaintRun{m, now, todayDayNumber(m, now), draw, {}, {}, {}, {}});
    run->progress = [&](const std::string& text) { con.print(kGrey, text); };
    run->appendNews = [](const std::string& line) { appendNewsLine(line); };
    run->dropMessages = [](const std::vector<int>& traders) { dropBrokerMessages(traders); };
    head = changeMarketOfRun(*run, con);
  });
  // The bulletins are for the BBS to show: made from the committed market.
  if (head != 0) {
    run->show("Generating Bulletins...");
    writeRankingBulletins(*run, head, bulletinName);
    con.endLine();
    run->show("Generating Exchange Report...");
    writeExchangeReport(*run);
    con.endLine();
  }
  const int status = writeWebPages(*run, head, con);
  printLimitWarnings(con);
  if (head != 0) con.endLine();
  con.print(kGrey, "Maintenance program complete!");
  con.endLine();
  return status;
}

void reportStop(const MaintConsole& con, const std::string& message) {
  con.endLine();
  con.print(kLightRed, "QXMAINT stopped: " + message);
  con.endLine();
}

// The calls' last minute is theirs to end in: the farewell and its pause.
constexpr double kCallEndingSeconds = 60;
constexpr long kDefaultNoticeMinutes = 5;
constexpr long kLongestNoticeMinutes = 24 * 60;

// A whole number from the environment within 0 ... `highest`, or nothing.
std::optional<long> wholeSetting(const char* name, long highest) {
  const char* setting = std::getenv(name);
  if (setting == nullptr || *setting == '\0') return std::nullopt;
  char* end = nullptr;
  const long value = std::strtol(setting, &end, 10);
  if (*end != '\0' || value < 0 || value > highest) return std::nullopt;
  return value;
}

// The calls in progress are told this long before the market closes:
// QXMAINT_NOTICE_MINUTES, 5 when unset.
double noticeSeconds() {
  return 60.0 * static_cast<double>(
                    wholeSetting("QXMAINT_NOTICE_MINUTES", kLongestNoticeMinutes).value_or(kDefaultNoticeMinutes));
}

// Seconds to wait for a market in use: QXMAINT_WAIT_SECONDS; when unset, the
// notice and the minute the calls take to end.
double marketWaitLimit(double notice) {
  const std::optional<long> seconds = wholeSetting("QXMAINT_WAIT_SECONDS", LONG_MAX);
  return seconds ? static_cast<double>(*seconds) : notice + kCallEndingSeconds;
}

std::string minutesText(double seconds) {
  const long minutes = std::lround(seconds / 60);
  return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
}

// A caller or setup on the market: wait for it, with a line a minute, for a bounded time.
// The calls are told when the market closes, so that they end in time; the
// notice stands while `notice` lives, for the callers who come meanwhile.
std::optional<MarketLock> waitForMarket(const MaintConsole& con, std::optional<MaintenanceNotice>& notice) {
  const double limit = marketWaitLimit(noticeSeconds());
  const double closesIn = std::min(noticeSeconds(), std::max(0.0, limit - kCallEndingSeconds));
  if (auto lock = tryLockMarket()) {
    notice = announceMaintenance(0);
    return lock;
  }
  notice = announceMaintenance(closesIn);
  con.print(kYellow, "The market is in use by another program: waiting up to " +
                         std::to_string(static_cast<long>(limit)) + " seconds...");
  con.endLine();
  con.print(kGrey, "  the calls in progress are told that it closes for maintenance in " + minutesText(closesIn));
  con.endLine();
  auto lock = waitForMarketLock(limit, [&](int seconds) {
    if (seconds % 60 != 0) return;
    con.print(kGrey, "  still waiting after " + std::to_string(seconds / 60) + " minute(s)");
    con.endLine();
  });
  if (!lock) {
    reportStop(con, "the market was still in use after " + std::to_string(static_cast<long>(limit)) +
                        " seconds - nothing was changed");
  }
  return lock;
}

}  // namespace

int runMaintenance(const std::vector<std::string>& args, const MaintConsole& con, const ClockReading& now,
                   const RandomDraw& draw) {
  const std::string bulletinName = args.empty() ? kDefaultBulletinName : args.front();
  printBanner(con);
  std::optional<MaintenanceNotice> notice;
  std::optional<MarketLock> lock;
  try {
    lock = waitForMarket(con, notice);
  } catch (const Failure& e) {
    reportStop(con, e.what());
    return 1;
  }
  if (!lock) return 1;
  std::optional<Market> files;
  try {
    files = openMarket();
  } catch (const Failure& e) {
    reportStop(con, std::string(e.what()) + kNothingChanged);
    return 1;
  }
  if (files->switchFinished) {
    con.print(kYellow, kSwitchFinishedText);
    con.endLine();
  }
  if (files->rolledBack) {
    con.print(kYellow, kRolledBackText);
    con.endLine();
  }
  int status = 1;
  bool loaded = false;
  try {
    status = runOpenMarket(bulletinName, con, *files, now, draw, loaded);
  } catch (const Failure& e) {
    reportStop(con, loaded ? std::string(e.what()) : e.what() + std::string(kNothingChanged));
  }
  return status;
}
