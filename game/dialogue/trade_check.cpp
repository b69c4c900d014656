/*
 * Compares what a trader was shown with what the files hold now, and words the refusal when they
 * differ. checkQuote covers the price and valueAgain the account; readMarketAfresh brings the game
 * state up to date for the next choice.
 */
#include "game/dialogue/trade_check.h"

#include "door/terminal.h"
#include "game/dialogue/game_state.h"
#include "market/market_transaction.h"

TradeCheck checkQuote(const Market& m, int companyRecord, const CompanyRecord& shown) {
  const CompanyRecord now = readCompany(m, companyRecord);
  // Exact comparison is intended: both records come from the same stored values, so a difference
  // means a change, not rounding.
  return now.price == shown.price && now.trend == shown.trend ? TradeCheck::unchanged : TradeCheck::priceMoved;
}

AccountValuation valueAgain(const Market& m, int trader, const AccountValuation& shown) {
  // Cash is read anew, but the time is the one shown, so option premiums do not move merely
  // because the clock has.
  return valueHoldings(m, trader, readTrader(m, trader).cash, shown.valuedAt);
}

void printTradeRefused(DoorSession& s, TradeCheck check, const std::string& symbol) {
  switch (check) {
    case TradeCheck::unchanged:
      return;
    case TradeCheck::priceMoved:
      printErrorLine(s, "   The price of " + symbol + " has just changed!");
      return;
    case TradeCheck::buyingPowerMoved:
      printErrorLine(s, "   Your buying power has just changed!");
      return;
    case TradeCheck::holdingMoved:
      printErrorLine(s, "   Your position in " + symbol + " has just changed!");
      return;
  }
}

void readMarketAfresh(GameState& g) {
  refreshMarket(g.market);
  // Read after the refresh, so that the trader record comes from the same state of the files as
  // the companies.
  g.trader = readTrader(g.market, g.traderRecord);
}
