/*
 * Shows the trader's positions and sells from a long one, coming back to the portfolio after an
 * unknown symbol, a missing quantity or a moved price. A trader without long positions is led into
 * the short-sale dialogue instead, and one who names a company he holds no long position in is
 * offered a short sale of it. The sign of the share count decides: above zero is long, below zero
 * is short, and zero is no holding.
 */
#include "game/trading/sell_command.h"

#include "door/colours.h"
#include "door/number_text.h"
#include "door/terminal.h"
#include "game/dialogue/company_choice.h"
#include "game/dialogue/quantity_question.h"
#include "game/dialogue/yes_no_question.h"
#include "game/trading/short_sale.h"
#include "game/trading/trade_bookkeeping.h"
#include "game/trading/trade_rules.h"

namespace {

// The price of today's slot of the history ring (the same as `price` in a
// maintained market); `price` itself when the slot number is out of its range.
float currentSlotPrice(const GameState& g, const CompanyRecord& company) {
  // Slots count from 1 but the array from 0, so slot 1 reads history[0]. The range check must come
  // before the indexing.
  int slot = static_cast<int>(g.market.header.currentSlot);
  if (slot < 1 || slot > kHistorySlots) return company.price;
  return company.history[slot - 1];
}

// The question after a company the trader holds no shares of.
PromptEntry offerToShortThisCompany(GameState& g, int companyRecord, CompanyRecord& company) {
  DoorSession& s = g.session;
  printErrorLine(s, "You do not own any shares of " + company.symbol() + ".");
  printPart(s, "Do you wish to sell ");
  printPart(s, company.symbol(), kDoorRed);
  printPart(s, " short [");
  if (answeredYes(g)) return shortSale(g, companyRecord, company);
  // A no ends the whole sell command; the portfolio is not shown again.
  return PromptEntry::commandPrompt;
}

enum class SellEnd { sold, portfolio };

// "You own ..." and the quantity prompt for the trader's first long record of the company.
SellEnd sellFrom(GameState& g, int companyRecord, const CompanyRecord& company, int position) {
  DoorSession& s = g.session;
  int held = readPosition(g.market, position).shares;
  printPart(s, "You own");
  printPart(s, numberText(static_cast<float>(held)), kDoorRed);
  printPart(s, " shares of ");
  printPart(s, company.symbol(), kDoorYellow);
  printLine(s, " stock.");
  printLine(s, "");
  std::optional<int> n = askCheckedQuantity(s, shareQuantityQuestion("sell"), [held](float answer) {
    return checkSaleQuantity(answer, held);
  });
  // No quantity leads back to the portfolio, where an empty symbol leaves the command.
  if (!n) return SellEnd::portfolio;
  // A price moved meanwhile shows the portfolio at the new prices.
  if (recordSale(g, companyRecord, company, position, *n) == TradeCheck::priceMoved) return SellEnd::portfolio;
  return SellEnd::sold;
}

}  // namespace

PortfolioFlags showStockPortfolio(GameState& g) {
  DoorSession& s = g.session;
  PortfolioFlags flags;
  printLine(s, "   Your Stock Portfolio:");
  const Market& m = g.market;
  for (int record : traderPositionRecords(m, g.traderRecord)) {
    SharePosition p = readPosition(g.market, record);
    // A record can stay in place with 0 shares; it is not listed and does not count as a holding.
    if (p.trader != g.traderRecord || p.shares == 0) continue;
    CompanyRecord company = readCompany(g.market, p.company);
    printPart(s, "     ");
    printPart(s, formatWhole(p.shares, 6), kDoorGreen);
    printPart(s, " shares of ");
    printPart(s, company.symbol(), kDoorCyan);
    printPart(s, " at $");
    printPart(s, formatFixed2(currentSlotPrice(g, company), 6), kDoorWhite);
    printPart(s, p.shares > 0 ? " (bought at $" : " (sold   at $");
    printPart(s, formatFixed2(p.averagePrice, 6), kDoorRed);
    printLine(s, ")");
    flags.anyListed = true;
    // A portfolio of shorts alone sets anyListed but not anyLong, which is how sellShares tells it
    // from an empty one.
    if (p.shares > 0) flags.anyLong = true;
  }
  return flags;
}

PromptEntry sellShares(GameState& g) {
  DoorSession& s = g.session;
  for (;;) {
    PortfolioFlags flags = showStockPortfolio(g);
    if (!flags.anyListed) {
      printLine(s, "   Your portfolio is empty!", kDoorBlue);
      return offerShortSale(g);
    }
    if (!flags.anyLong) {
      printLine(s, "");
      printLine(s, "   You do not own any stock!", kDoorBlue);
      return offerShortSale(g);
    }
    printLine(s, "");
    std::string symbol = askTickerSymbol(g, "] of stock to sell [", false);
    if (symbol.empty()) return PromptEntry::commandPrompt;
    // The prompt may have waited a while, so the symbol, the price and the position are all looked
    // up in the market as it is now.
    readMarketAfresh(g);
    int companyRecord = findCompany(g.market, symbol);
    if (companyRecord == 0) {
      printSymbolNotFound(g, symbol, true);
      continue;
    }
    CompanyRecord company = readCompany(g.market, companyRecord);
    int position = firstLongRecord(readPositionTable(g.market, g.traderRecord), g.traderRecord, companyRecord);
    if (position == 0) return offerToShortThisCompany(g, companyRecord, company);
    if (sellFrom(g, companyRecord, company, position) == SellEnd::sold) return PromptEntry::commandPrompt;
  }
}
