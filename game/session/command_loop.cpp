/*
 * Reads one command after another and runs the matching action from the command table. Each action
 * returns a PromptEntry, which tells the loop whether to print a blank line before the next
 * prompt. The loop has no exit of its own, so a call ends inside something it calls, such as the
 * farewell of the Q command.
 */
#include "game/session/command_loop.h"

#include "door/colours.h"
#include "door/terminal.h"
#include "game/dialogue/bad_command.h"
#include "game/dialogue/screen_pieces.h"
#include "game/session/command_table.h"
#include "game/session/log_on.h"
#include "market/market_transaction.h"
#include "market/records.h"

namespace {

PromptEntry runCommandPrompt(GameState& g) {
  DoorSession& s = g.session;
  leavePrompt(s, {{"Your Command, Sir [", kDoorGrey},
                  {"?", kDoorYellow},
                  {"=", kDoorGrey},
                  {"Help", kDoorYellow},
                  {"]? ", kDoorGrey}});
  readCommandWord(s);
  const std::string& word = s.commandWord;
  if (word.empty()) return PromptEntry::commandPrompt;
  const CommandEntry* command = commandFor(word);
  if (command == nullptr) {
    badCommand(s);
    return PromptEntry::commandPrompt;
  }
  // Each command works on the market as it is now, other calls' trades included.
  refreshMarket(g.market);
  tellRecovery(g);
  // Has to follow the refresh, or the action would work with the trader's figures from before it.
  g.trader = readTrader(g.market, g.traderRecord);
  if (command->sysopOnly && !callerIsSysop(s)) {
    badCommand(s);
    return PromptEntry::commandPrompt;
  }
  return command->action(g);
}

}  // namespace

// The whole padded field is compared, so a longer name that only begins with SYSOP does not match.
bool callerIsSysop(const DoorSession& s) { return s.fullName == padText("SYSOP", kTraderNameLength); }

void commandLoop(GameState& g, PromptEntry entry) {
  for (;;) {
    if (entry == PromptEntry::commandPromptAfterBlank) printLine(g.session, "");
    entry = runCommandPrompt(g);
  }
}
