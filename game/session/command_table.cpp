#include "game/session/command_table.h"

#include "game/session/core_commands.h"
#include "game/session/sysop_editor.h"
// Trading commands' headers:
#include "game/trading/buy_command.h"
#include "game/trading/sell_command.h"

// Information commands' headers:
#include "game/info/exchange_report.h"
#include "game/info/history.h"
#include "game/info/instructions.h"
#include "game/info/news.h"
#include "game/info/portfolio.h"
#include "game/info/quotes.h"
#include "game/info/rankings.h"
// Options commands' headers:
#include "game/options/options_exchange.h"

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
