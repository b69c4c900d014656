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

enum class BuyEnd { bought, symbolPrompt };

// The affordable quantity and the quantity prompt for one company.
BuyEnd buyFrom(GameState& g, int companyRecord, CompanyRecord& company, float buyingPower) {
  DoorSession& s = g.session;
  long long affordable = affordableShares(company.price, buyingPower);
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
  recordPurchase(g, companyRecord, company, *n);
  return BuyEnd::bought;
}

}  // namespace

PromptEntry buyShares(GameState& g) {
  while (int companyRecord = chooseCompany(g, "] of stock to buy [")) {
    CompanyRecord company = readCompany(g.market, companyRecord);
    showQuote(g, company);
    AccountValuation valuation = valueAccount(g);

    int shortRecord = firstShortRecord(readPositionTable(g.market), g.traderRecord, companyRecord);
    if (shortRecord != 0) {
      if (cover(g, companyRecord, company, shortRecord) == CoverEnd::symbolPrompt) continue;
      return PromptEntry::commandPrompt;
    }
    if (buyFrom(g, companyRecord, company, valuation.buyingPower) == BuyEnd::bought) {
      return PromptEntry::commandPrompt;
    }
  }
  return PromptEntry::commandPrompt;
}
