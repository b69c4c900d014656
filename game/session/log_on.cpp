#include "game/session/log_on.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "door/colours.h"
#include "door/door_platform.h"
#include "door/local_screen.h"
#include "door/number_text.h"
#include "door/terminal.h"
#include "game/dialogue/screen_pieces.h"
#include "game/dialogue/trade_check.h"
#include "game/session/broker_message_display.h"
#include "game/session/farewell.h"
#include "game/session/financial_status.h"
#include "game/session/registration.h"
#include "market/broker_messages.h"
#include "market/maintenance_notice.h"
#include "market/market.h"
#include "market/market_switch.h"
#include "market/market_transaction.h"
#include "platform/failure.h"

namespace {

void printBanner(DoorSession& s) {
  printLine(s, "");
  printPart(s, "The ");
  printGameName(s);
  printLine(s, "Stock Market Simulation");
  printPart(s, "Release ");
  printPart(s, s.versionText, kDoorRed);
  printPart(s, " For ");
  printPart(s, "Bulletin Board", kDoorGreen);
  printLine(s, " Systems.");
  printLine(s, "");
}

void welcomeBack(GameState& g, int record) {
  DoorSession& s = g.session;
  g.traderRecord = record;
  // The log line and the messages marked shown are one change, committed before anything is shown.
  std::vector<std::string> messages;
  changeMarket(g.market, [&](Market& m) {
    appendLogLine(m, s.fullName + " (" + std::to_string(record) + ") Logged on", doorClock(s));
    messages = markBrokerMessagesShown(record);
  });
  TraderRecord trader = readTrader(g.market, record);
  printLine(s, "");
  printLine(s, "");
  // A last log-on "in the future" (the clock was set back) counts as today.
  if (trader.lastOnDay < g.today) {
    printPart(s, "You were last on");
    printPart(s, numberText(static_cast<float>(g.today - trader.lastOnDay)), kDoorCyan);
    printLine(s, " days ago!");
  } else {
    printLine(s, "You have been on already today.");
  }
  printLine(s, "");
  printBrokerMessages(s, messages);
  printLine(s, "");
  continuePrompt(s);
  clearScreen(s);
}

void printGreeting(DoorSession& s) {
  printPart(s, "Good Luck ", kDoorCyan);
  printPart(s, s.firstName, kDoorRed);
  printPart(s, "!  ", kDoorCyan);
  printPart(s, "Here's To A ");
  printPart(s, "Prosperous ", kDoorMagenta);
  printPart(s, "Day On ");
  printLine(s, "Quarn Street...", kDoorWhite);
  printLine(s, "");
}

// The call cannot go on: say why on both screens (the console too when its
// display is off) and leave without touching a file. The presentation screen
// would clear the message away.
[[noreturn]] void endBeforeTrading(DoorSession& s, const std::string& reason, const std::string& advice) {
  s.outputText = reason;
  printErrorLine(s);
  printLine(s, advice);
  if (!showsLocally(s)) {
    consoleOnlyLine(s, reason);
    consoleOnlyLine(s, advice);
  }
  s.presentationAtExit = false;
  farewell(s);
}

[[noreturn]] void marketNotSetUp(DoorSession& s, const Failure& e) {
  if (e.kind == FailureKind::damaged) {
    endBeforeTrading(s, std::string("The stock market files on this board are damaged: ") + e.what() + ".",
                     "Please tell the sysop; nothing has been changed.");
  }
  endBeforeTrading(s, std::string("The stock market is not set up on this board: ") + e.what() + ".",
                   "Please ask the sysop to set up the market first.");
}

// Maintenance or setup has the market, or waits for it: the caller may come back when it is done.
[[noreturn]] void marketInUse(DoorSession& s) {
  if (secondsUntilMaintenance()) {
    endBeforeTrading(s, "The stock exchange is closed for maintenance right now.",
                     "It will reopen shortly: please try again in a few minutes.");
  }
  endBeforeTrading(s, "The stock exchange is busy with another trader or with its books right now.",
                   "Please try again in a few minutes.");
}

std::optional<double> maintenanceClosing() { return secondsUntilMaintenance(); }

}  // namespace

void tellRecovery(GameState& g) {
  for (auto [told, text] : {std::pair{&g.market.switchFinished, kSwitchFinishedText},
                            std::pair{&g.market.rolledBack, kRolledBackText}}) {
    if (!*told) continue;
    *told = false;
    consoleOnlyLine(g.session, text);
    appendLogLine(g.market, text, doorClock(g.session));
  }
}

void logOn(GameState& g) {
  DoorSession& s = g.session;
  s.presentationAtExit = true;
  showScreenFile(s, "QXOPEN");
  readCommandWord(s);  // on the screen's "] To Continue..."; the answer does not matter
  clearScreen(s);

  g.marketLock = tryLockCall();
  if (!g.marketLock) marketInUse(s);
  // From now on the call is one of those maintenance waits for, and is told when it closes the market.
  s.marketClosing = maintenanceClosing;
  try {
    g.market = openMarket();
  } catch (const Failure& e) {
    if (e.kind != FailureKind::notSetUp && e.kind != FailureKind::damaged) throw;
    marketNotSetUp(s, e);
  }
  tellRecovery(g);
  g.today = todayDayNumber(g.market, doorClock(s));
  printBanner(s);
  printLine(s, "Searching Stock Exchange Records For Your Name. ");
  printPart(s, "Please stand by....", kDoorWhite);

  int record = findTrader(g.market, s.fullName);
  if (record == 0) {
    registerTrader(g);
  } else {
    welcomeBack(g, record);
  }

  // Nothing typed during the log-on carries over to the command prompt.
  s.typeAhead.clear();
  s.presentationAtExit = true;
  printGreeting(s);
  // A trader registered just now, or on already today, has today's date as
  // read afresh: there is nothing to commit then.
  const auto today = static_cast<std::int16_t>(g.today);
  readMarketAfresh(g);
  if (g.trader.lastOnDay != today) {
    changeMarket(g.market, [&](Market& m) {
      TraderRecord t = readTrader(m, g.traderRecord);
      t.lastOnDay = today;
      writeTrader(m, g.traderRecord, t);
    });
    g.trader = readTrader(g.market, g.traderRecord);
  }
  showFinancialStatus(g);
  printLine(s, "");
}
