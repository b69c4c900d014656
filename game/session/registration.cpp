/*
 * Turns an unknown caller into a trader: welcome text, a yes/no dialogue that either returns or
 * ends the call, then one market change that stores the new record. The record number and the
 * trader as stored are left in GameState, where the log-on goes on using them. The new record is
 * not written before the caller has said yes.
 */
#include "game/session/registration.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "door/colours.h"
#include "door/door_platform.h"
#include "door/terminal.h"
#include "game/info/instructions.h"
#include "game/rules/game_rules.h"
#include "game/session/farewell.h"
#include "market/broker_messages.h"
#include "market/market.h"
#include "market/market_transaction.h"
#include "platform/failure.h"

namespace {

constexpr std::size_t kWelcomeWidth = 75;

constexpr std::array<const char*, 6> kWelcomeLines = {
    "You must therefore be registered as an exchange member in good standing",
    "before you can begin trading in securities. You will begin with $10,000 (in",
    "play money of course) which you may use as you wish. The Quarn Street Stock",
    "Exchange also allows margin credit in an amount not to exceed your net",
    "worth. The participants will be judged on their annualized rate of return",
    "on their original $10,000. Use the [Z] command for additional instructions.",
};

constexpr std::array<const char*, 4> kNoticeLines = {
    "Notice: If you fail to log in to Quarn Street Jorvo",
    "for a period greater than thirty days, your holdings",
    "and cash will be confiscated by the exchange and you",
    "will be removed from the stock market!",
};

// Only the first character counts, so "yes" and "Y" both agree. An empty line, as from a bare
// Enter, is a no, matching the capital N of the prompts.
bool answeredYes(const std::string& answer) { return !answer.empty() && (answer[0] == 'Y' || answer[0] == 'y'); }

// The yes/quit loop; returns once the caller has said yes.
void askToRegister(DoorSession& s) {
  for (;;) {
    s.outputText = "Do you wish to register as a stock trader [y/N]? ";
    s.pendingColour = kDoorGreen;
    readLine(s);
    printLine(s, "");
    if (answeredYes(s.inputLine)) return;
    s.outputText = "QUIT...Are you sure [y/N]? ";
    s.pendingColour = kDoorRed;
    readLine(s);
    // farewell does not return, so the loop goes on only when the caller takes back the quit; he
    // is then asked to register again.
    if (answeredYes(s.inputLine)) farewell(s);
    printLine(s, "");
  }
}

// Registers the caller in the first free record as the files hold it now,
// logging it in the same change; returns the record.
int writeNewTrader(GameState& g) {
  DoorSession& s = g.session;
  int taken = 0;
  // The search, the choice of record and the writes all work on the Market handed to the change,
  // not on g.market, which may be older than a registration from another node.
  changeMarket(g.market, [&](Market& m) {
    // The same name registered on another node meanwhile: that record is the caller's.
    if (int known = findTrader(m, s.fullName)) {
      taken = known;
      return;
    }
    int record = freeTraderRecord(m);
    // Record numbers are 16-bit: a full trader file takes no one more.
    if (record > std::numeric_limits<std::int16_t>::max()) throwFailure(kFailOverflow, "QXTRADER.dat is full");
    // Only a record past the end raises the header: with a highest record of 12, record 13 sets it
    // to 13, while a reused record 5 leaves it alone. The check above keeps the casts to 16 bits
    // in range.
    if (record > traderHighest(m)) {
      TraderFileHeader header = readTraderFileHeader(m);
      header.highestRecord = static_cast<std::int16_t>(record);
      writeTraderFileHeader(m, header);
    }
    TraderRecord t;
    t.name = s.fullName;
    // Today's date here lets the log-on skip its own date commit for a new trader.
    t.lastOnDay = static_cast<std::int16_t>(g.today);
    t.cash = kStartingCash;
    t.netWorth = kStartingCash;
    t.returnRate = 0;
    t.joinedDay = static_cast<std::int16_t>(g.today);
    t.marginCalls = 0;
    t.nextRanked = 0;
    writeTrader(m, record, t);
    appendLogLine(m, "New Player: " + s.fullName + " (" + std::to_string(record) + ")", doorClock(s));
    taken = record;
  });
  g.traderRecord = taken;
  // Read back rather than copied from the change, because a name found already registered keeps
  // its stored figures.
  g.trader = readTrader(g.market, taken);
  return taken;
}

}  // namespace

void registerTrader(GameState& g) {
  DoorSession& s = g.session;
  printLine(s, "");
  printLine(s, "");
  printLine(s, "  " + s.firstName + ", there is no record of you in the Quarn Street Stock Exchange.");
  for (const char* line : kWelcomeLines) printLine(s, padText(line, kWelcomeWidth));
  printLine(s, "");
  askToRegister(s);

  printPart(s, "Entering a new player...", kDoorWhite);
  // A deleted trader's record is reused before the file grows.
  writeNewTrader(g);
  printLine(s, "");
  printLine(s, "");
  for (const char* line : kNoticeLines) printLine(s, line);
  printLine(s, "");
  printLine(s, "You have been registered as a new trader. Have fun!", kDoorWhite);
  printLine(s, "");

  offerInstructions(g);
  clearScreen(s);
}
