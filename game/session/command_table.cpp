/*
 * Ties each command letter to its help line, its sysop restriction and the function that runs it.
 * The prompt looks up the typed word here and calls the action of the entry found, while the help
 * menu walks the same rows from top to bottom, so both follow from a single row per command.
 */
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

// Letters must stay distinct, since the lookup stops at the first match. H and Z run the same
// instructions, but only Z has a help line.
constexpr CommandEntry kCommands[] = {
    {'A', "   A - [A]nalyse history of issue", false, analysisCommand},
    {'B', "   B - [B]uy shares of a security", false, buyShares},
    {'C', "   C - [C]urrent quotes for all shares", false, quotesCommand},
    {'D', "   D - [D]isplay market statistics", false, marketStatisticsCommand},
    {'E', "   E - Quarn Street [E]ditor", true, sysopEditorCommand},
    {'G', "   G - [G]raphical history of issue", false, chartCommand},
    {'H', nullptr, false, instructionsCommand},
    {'I', "   I - [I]nformation about your account", false, financialStatusCommand},
    {'M', "   M - [M]essages received from broker", false, brokerMessagesCommand},
    {'N', "   N - [N]ews of financial interest", false, newsCommand},
    {'O', "   O - [O]ptions Market (QXOE)", false, optionsExchange},
    {'P', "   P - [P]ortfolio analysis", false, portfolioCommand},
    {'Q', "   Q - [Q]uit Quarn Street Jorvo", false, quitCommand},
    {'R', "   R - [R]ank players by ROR", false, rankingsCommand},
    {'S', "   S - [S]ell shares of a security", false, sellShares},
    {'X', "   X - Quarn Street e[X]change report", false, exchangeReportCommand},
    {'Z', "   Z - playing instructions", false, instructionsCommand},
    {'?', nullptr, false, mainMenuCommand},
};

}  // namespace

std::span<const CommandEntry> commandTable() { return kCommands; }

const CommandEntry* commandFor(const std::string& word) {
  // Longer words are refused, not cut to their first letter: B finds buyShares, BUY finds nothing.
  // The comparison below is exact, so letters have to arrive as capitals.
  if (word.size() != 1) return nullptr;
  for (const CommandEntry& entry : kCommands) {
    if (entry.letter == word[0]) return &entry;
  }
  return nullptr;
}
