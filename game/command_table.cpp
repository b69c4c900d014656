#include "game/command_table.h"

#include "game/core_commands.h"
// Trading commands' headers:
#include "game/buy_command.h"
#include "game/sell_command.h"

// Information commands' headers:
#include "game/market_info_commands.h"
// Options commands' headers:
#include "game/options_exchange.h"

namespace {

struct CommandEntry {
  char letter;
  CommandAction action;
};

// One group per kind of command, so that each can grow without touching the others.
constexpr CommandEntry kCommands[] = {
    // The prompt's own.
    {'E', sysopEditorCommand},
    {'I', financialStatusCommand},
    {'M', brokerMessagesCommand},
    {'Q', quitCommand},
    {'?', mainMenuCommand},
    // Trading: B, S.
    {'B', buyShares},
    {'S', sellShares},

    // Information: A, C, D, G, H, N, P, R, X, Z.
    {'A', analysisCommand},
    {'C', quotesCommand},
    {'D', marketStatisticsCommand},
    {'G', chartCommand},
    {'H', instructionsCommand},
    {'N', newsCommand},
    {'P', portfolioCommand},
    {'R', rankingsCommand},
    {'X', exchangeReportCommand},
    {'Z', instructionsCommand},
    // Options: O.
    {'O', optionsExchange},
};

}  // namespace

CommandAction commandFor(char letter) {
  for (const CommandEntry& entry : kCommands) {
    if (entry.letter == letter) return entry.action;
  }
  return nullptr;
}
