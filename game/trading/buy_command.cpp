/*
 * Runs the buy dialogue: a company is chosen and quoted, then either an open short in it is
 * covered or new shares are bought. The inner functions report how an attempt ended, and buyShares
 * alone turns that into another quote, another symbol question or the command prompt.
 */
#include "game/trading/buy_command.h"

#include "door/colours.h"
#include "door/number_text.h"
#include "door/terminal.h"
#include "game/dialogue/account_valuation.h"
#include "game/dialogue/company_choice.h"
#include "game/dialogue/quantity_question.h"
#include "game/dialogue/quote_block.h"
#include "game/trading/short_sale.h"
#include "game/trading/trade_bookkeeping.h"
#include "game/trading/trade_rules.h"

namespace {

enum class BuyEnd { bought, symbolPrompt, quoteAgain };

// The affordable quantity and the quantity prompt for one company.
BuyEnd buyFrom(GameState& g, int companyRecord, CompanyRecord& company, const AccountValuation& valuation) {
  DoorSession& s = g.session;
  long long affordable = affordableShares(company.price, valuation.buyingPower);
  if (affordable == 0) {
    printErrorLine(s, "   You can not afford to buy any shares of " + company.symbol() + "!");
    return BuyEnd::symbolPrompt;
  }
  printPart(s, "   You can afford to purchase");
  printPart(s, numberText(static_cast<float>(affordable)), kDoorRed);
  printLine(s, " shares.");
  printLine(s, "");
  std::optional<int> n = askCheckedQuantity(s, shareQuantityQuestion("buy"), [affordable](float answer) {
    return checkPurchaseQuantity(answer, affordable);
  });
  if (!n) return BuyEnd::symbolPrompt;
  // The company and the valuation behind the quoted limit go along; any result but unchanged means
  // the trade was refused and needs a new quote.
  if (recordPurchase(g, companyRecord, company, *n, valuation) != TradeCheck::unchanged) return BuyEnd::quoteAgain;
  return BuyEnd::bought;
}

// The quote of one company and its purchase or cover.
BuyEnd buyCompany(GameState& g, int companyRecord) {
  // Read on each attempt, so that a repeated quote does not reuse the figures of the refused one.
  CompanyRecord company = readCompany(g.market, companyRecord);
  showQuote(g, company);
  AccountValuation valuation = valueAccount(g);

  // A short position comes first: while one is found, the command only covers and does not reach
  // buyFrom.
  int shortRecord = firstShortRecord(readPositionTable(g.market, g.traderRecord), g.traderRecord, companyRecord);
  if (shortRecord != 0) {
    switch (cover(g, companyRecord, company, shortRecord)) {
      case CoverEnd::symbolPrompt:
        return BuyEnd::symbolPrompt;
      case CoverEnd::quoteAgain:
        return BuyEnd::quoteAgain;
      // A finished cover ends the command just as a purchase does.
      case CoverEnd::commandPrompt:
        return BuyEnd::bought;
    }
  }
  return buyFrom(g, companyRecord, company, valuation);
}

}  // namespace

PromptEntry buyShares(GameState& g) {
  while (int companyRecord = chooseCompany(g, "] of stock to buy [")) {
    // Starts as quoteAgain so that the inner loop runs at least once.
    BuyEnd end = BuyEnd::quoteAgain;
    // A trade refused because the market moved quotes the company again as it now is.
    while (end == BuyEnd::quoteAgain) end = buyCompany(g, companyRecord);
    if (end == BuyEnd::bought) return PromptEntry::commandPrompt;
  }
  return PromptEntry::commandPrompt;
}
