// The portfolio command (P): long and short positions, then the option holdings.

#include "door/terminal.h"
#include "game/info/market_info_commands.h"
#include "game/options/option_portfolio.h"
#include "game/info/portfolio_rows.h"
#include "game/info/price_ring.h"
#include "market/market_files.h"

namespace {
// Prints the trader's rows of one side (long or short); the heading comes
// before the first row. Returns the number of rows printed.
int printSide(GameState& g, bool longSide, bool emptyLineFirst) {
  DoorSession& s = g.session;
  int rows = 0;
  for (int record = 2; record <= g.market.ownerHighest; ++record) {
    SharePosition position = readPosition(g.market, record);
    if (position.trader != g.traderRecord) continue;
    if (longSide ? position.shares <= 0 : position.shares >= 0) continue;
    if (rows++ == 0) {
      if (emptyLineFirst) printLine(s, "");
      if (longSide) {
        printLine(s, "   Long Positions", 2);
        printLine(s, "   Sym    Shares     Last     $ Value     $Cost     Days    Return", 5);
      } else {
        printLine(s, "   Short Positions", 4);
        printLine(s, "   Sym    Shares     Last     $ Repur     $Sold     Days    Return", 5);
      }
      printLine(s, "   ---    ------    ------    -------    -------    ----    ------");
    }
    CompanyRecord company = readCompany(g.market, position.company);
    float price = slotValue(company.history, static_cast<int>(g.market.currentSlot));
    printPieces(s, portfolioRow(company.symbol(), position, portfolioRowValues(position, price, g.today)));
  }
  return rows;
}
}  // namespace

PromptEntry portfolioCommand(GameState& g) {
  DoorSession& s = g.session;
  int longRows = printSide(g, true, false);
  int shortRows = printSide(g, false, longRows > 0);
  if (longRows + shortRows == 0) printLine(s, "   Your stock portfolio is empty!", 1);
  printLine(s, "");
  showOptionPortfolio(g);
  return PromptEntry::commandPrompt;
}
