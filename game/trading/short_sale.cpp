/*
 * Opens short positions and buys them back. A sale quotes the company, works out a limit from the
 * buying power and repeats with the company read anew when the market has moved. A cover makes a
 * single attempt and tells the buy command where to go next. Short positions are stored as
 * negative share counts.
 */
#include "game/trading/short_sale.h"

#include <cstdlib>

#include "door/colours.h"
#include "door/number_text.h"
#include "door/terminal.h"
#include "game/dialogue/account_valuation.h"
#include "game/dialogue/company_choice.h"
#include "game/dialogue/quantity_question.h"
#include "game/dialogue/quote_block.h"
#include "game/dialogue/yes_no_question.h"
#include "game/trading/trade_bookkeeping.h"
#include "game/trading/trade_rules.h"

namespace {

// A short sale may use only a third of the buying power.
constexpr float kShortSaleShare = 3.0f;

bool wantsToSellShort(GameState& g) {
  printLine(g.session, "");
  printPart(g.session, "Do you wish to sell short [");
  return answeredYes(g);
}

}  // namespace

PromptEntry offerShortSale(GameState& g) {
  DoorSession& s = g.session;
  for (;;) {
    if (!wantsToSellShort(g)) return PromptEntry::commandPrompt;
    std::string symbol = askTickerSymbol(g, "] of stock to sell short [", false);
    if (symbol.empty()) return PromptEntry::commandPrompt;
    readMarketAfresh(g);
    int companyRecord = findCompany(g.market, symbol);
    // An unknown symbol leads back to the yes/no question, not straight to the symbol prompt, so
    // the caller can leave with a no.
    if (companyRecord == 0) {
      printSymbolNotFound(g, symbol, false);
      continue;
    }
    CompanyRecord company = readCompany(g.market, companyRecord);
    int shortRecord = firstShortRecord(readPositionTable(g.market, g.traderRecord), g.traderRecord, companyRecord);
    // An existing short is only announced; the sale below goes ahead either way.
    if (shortRecord != 0) {
      printPart(s, "You are short ");
      printPart(s, numberText(static_cast<float>(readPosition(g.market, shortRecord).shares)), kDoorRed);
      printPart(s, " shares of ");
      printPart(s, company.symbol(), kDoorYellow);
      printLine(s, " stock.");
      printLine(s, "");
    }
    return shortSale(g, companyRecord, company);
  }
}

namespace {

// The quote, the limit and the quantity; false when the sale was refused because the market moved.
bool shortSaleOnce(GameState& g, int companyRecord, CompanyRecord& company) {
  DoorSession& s = g.session;
  showQuote(g, company);
  AccountValuation valuation = valueAccount(g);
  // With a buying power of 9,000 the limit is worked out from 3,000, where an ordinary purchase
  // would use the full amount.
  long long limit = affordableShares(company.price, valuation.buyingPower / kShortSaleShare);
  if (limit == 0) {
    printErrorLine(s, "   You can not afford to short any shares of " + company.symbol() + "!");
    // True although nothing was sold, because false would make shortSale quote the company again.
    return true;
  }
  printPart(s, "   You can afford to sell short");
  printPart(s, numberText(static_cast<float>(limit)), kDoorRed);
  printLine(s, " shares.");
  printLine(s, "");
  std::optional<int> n = askCheckedQuantity(s, shareQuantityQuestion("sell short"), [limit](float answer) {
    return checkShortSaleQuantity(answer, limit);
  });
  // Without a quantity the first test already gives true and nothing is recorded. The divisor goes
  // along so that the recording step gets the same third that the shown limit was based on.
  return !n || recordShortSale(g, companyRecord, company, *n, valuation, kShortSaleShare) == TradeCheck::unchanged;
}

}  // namespace

PromptEntry shortSale(GameState& g, int companyRecord, CompanyRecord& company) {
  while (!shortSaleOnce(g, companyRecord, company)) company = readCompany(g.market, companyRecord);
  return PromptEntry::commandPrompt;
}

CoverEnd cover(GameState& g, int companyRecord, CompanyRecord& company, int shortRecord) {
  DoorSession& s = g.session;
  int shares = readPosition(g.market, shortRecord).shares;
  printPart(s, "   You are currently short");
  // A stored count of -300 is shown as 300; the check of the answer gets the count with its sign.
  printPart(s, numberText(static_cast<float>(std::abs(shares))), kDoorRed);
  printLine(s, " shares.");
  printLine(s, "");
  std::optional<int> n = askCheckedQuantity(s, shareQuantityQuestion("buy"), [shares](float answer) {
    return checkCoverQuantity(answer, shares);
  });
  if (!n) return CoverEnd::symbolPrompt;
  // Into the short record itself, not an earlier record of the company left at 0 shares.
  if (recordCover(g, companyRecord, company, *n, shortRecord) != TradeCheck::unchanged) return CoverEnd::quoteAgain;
  return CoverEnd::commandPrompt;
}
