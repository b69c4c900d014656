#include "game/session/command_loop.h"

#include <array>
#include <cstring>

#include "door/terminal.h"
#include "game/session/command_table.h"
#include "market/market_transaction.h"
#include "market/records.h"
#include "platform/random.h"

namespace {

constexpr const char* kAcceptedCommands = "ABCDEGHIMNOPQRSXZ?";

constexpr std::array<const char*, 8> kBadCommandTexts = {
    "Bad command, please try again...",
    "I don't understand that command...",
    "That command does not compute...",
    "Now, you must try a little harder...",
    "Now, you really must pay attention...",
    "One more like that and you'll lose your assets...",
    "Now really, you must be joking...",
    "Even Goofy can do better than that...",
};

PromptEntry runCommandPrompt(GameState& g) {
  DoorSession& s = g.session;
  printPart(s, "Your Command, Sir [");
  printPart(s, "?", 6);
  printPart(s, "=");
  printPart(s, "Help", 6);
  s.outputText = "]? ";
  readCommandWord(s);
  const std::string& word = s.commandWord;
  if (word.empty()) return PromptEntry::commandPrompt;
  CommandAction action = nullptr;
  if (word.size() == 1 && std::strchr(kAcceptedCommands, word[0]) != nullptr) action = commandFor(word[0]);
  if (action == nullptr) {
    badCommand(s);
    return PromptEntry::commandPrompt;
  }
  // Each command works on the market as it is now, other calls' trades included.
  refreshMarket(g.market);
  g.trader = readTrader(g.market, g.traderRecord);
  return action(g);
}

}  // namespace

std::string badCommandText(int choice) {
  if (choice < 1 || choice > static_cast<int>(kBadCommandTexts.size())) return kBadCommandTexts[0];
  return kBadCommandTexts[choice - 1];
}

bool callerIsSysop(const DoorSession& s) { return s.fullName == padText("SYSOP", kTraderNameLength); }

void badCommand(DoorSession& s) {
  s.outputText = badCommandText(randomInt(static_cast<int>(kBadCommandTexts.size())));
  printErrorLine(s);
}

void commandLoop(GameState& g, PromptEntry entry) {
  for (;;) {
    if (entry == PromptEntry::commandPromptAfterBlank) printLine(g.session, "");
    entry = runCommandPrompt(g);
  }
}
