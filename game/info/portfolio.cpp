/*
 * Works out and prints a trader's long positions, then the short ones, then hands over to the
 * option holdings. printSide picks the trader's records of one side and prices them at the
 * market's current slot; portfolioRowValues computes the amounts and portfolioRow lays them out.
 * Share counts are negative for short positions, and that sign runs through the amounts until
 * portfolioRow drops it for display.
 */
#include "game/info/portfolio.h"

#include <cmath>
#include <cstdlib>

#include "door/colours.h"
#include "door/number_text.h"
#include "door/terminal.h"
#include "game/info/price_ring.h"
#include "game/options/option_portfolio.h"
#include "game/rules/commission.h"
#include "market/market.h"

PortfolioRowValues portfolioRowValues(const SharePosition& position, float price, int today) {
  PortfolioRowValues v;
  float shares = position.shares;
  v.price = price;
  v.days = today - position.tradeDay;
  if (position.shares > 0) {
    v.value = std::floor(shares * price * kSaleFactor);
    v.cost = std::floor(shares * position.averagePrice * kPurchaseFactor);
    // A position bought for nothing has no return to divide out.
    if (v.cost != 0) v.returnPercent = (v.value - v.cost) * 100 / v.cost;
  } else {
    // Shares are negative here, so both amounts are too, and floor moves them away from zero:
    // -824.5 becomes -825.
    v.value = std::floor(shares * price * kPurchaseFactor);
    v.cost = std::floor(shares * position.averagePrice * kSaleFactor);
    // The return is measured against what buying back costs now, not against the opening amount.
    // With value -824 and cost -970 this is -146 * 100 / -824, about 17.7: the two minus signs
    // cancel and show a gain.
    if (v.value != 0) v.returnPercent = (v.cost - v.value) * 100 / v.value;
  }
  return v;
}

Pieces portfolioRow(const std::string& symbol, const SharePosition& position,
                    const PortfolioRowValues& values) {
  // The heading above the rows names the side, so the sign is left off here and in the two amounts
  // below.
  float shares = static_cast<float>(std::abs(position.shares));
  return {{"   " + symbol + "    ", kDoorCyan},
          {rightAligned(numberText(shares), 5) + "    ", kDoorRed},
          {formatFixed2(values.price, 7), kDoorWhite},
          {rightAligned(numberText(std::fabs(values.value)), 10), kDoorGreen},
          {rightAligned(numberText(std::fabs(values.cost)), 11) + "     ", kDoorRed},
          {rightAligned(numberText(static_cast<float>(values.days)), 3) + "   ", kDoorCyan},
          {formatFixed2(values.returnPercent, 8), kDoorWhite}};
}

namespace {
// Prints the trader's rows of one side (long or short); the heading comes
// before the first row. Returns the number of rows printed.
int printSide(GameState& g, bool longSide, bool emptyLineFirst) {
  DoorSession& s = g.session;
  int rows = 0;
  const Market& m = g.market;
  for (int record : traderPositionRecords(m, g.traderRecord)) {
    SharePosition position = readPosition(g.market, record);
    if (position.trader != g.traderRecord) continue;
    // Both sides leave out 0, so a position without shares shows up in neither table.
    if (longSide ? position.shares <= 0 : position.shares >= 0) continue;
    // The count goes up inside the test, so the heading appears once, and not at all for a side
    // without rows.
    if (rows++ == 0) {
      if (emptyLineFirst) printLine(s, "");
      if (longSide) {
        printLine(s, "   Long Positions", kDoorGreen);
        printLine(s, "   Sym    Shares     Last     $ Value     $Cost     Days    Return", kDoorMagenta);
      } else {
        printLine(s, "   Short Positions", kDoorRed);
        printLine(s, "   Sym    Shares     Last     $ Repur     $Sold     Days    Return", kDoorMagenta);
      }
      printLine(s, "   ---    ------    ------    -------    -------    ----    ------");
    }
    CompanyRecord company = readCompany(g.market, position.company);
    float price = slotValue(company.history, static_cast<int>(g.market.header.currentSlot));
    printPieces(s, portfolioRow(company.symbol(), position, portfolioRowValues(position, price, g.today)));
  }
  return rows;
}
}  // namespace

PromptEntry portfolioCommand(GameState& g) {
  DoorSession& s = g.session;
  int longRows = printSide(g, true, false);
  // The long side has to run first: its row count decides whether an empty line parts the two
  // tables.
  int shortRows = printSide(g, false, longRows > 0);
  if (longRows + shortRows == 0) printLine(s, "   Your stock portfolio is empty!", kDoorBlue);
  printLine(s, "");
  showOptionPortfolio(g);
  return PromptEntry::commandPrompt;
}
