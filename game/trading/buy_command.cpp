#include "game/trading/buy_command.h"

#include "door/number_text.h"
#include "door/terminal.h"
#include "game/dialogue/account_valuation.h"
#include "game/trading/short_sale.h"
#include "game/trading/stock_dialogue.h"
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
  printPart(s, numberText(static_cast<float>(affordable)), 4);
  printLine(s, " shares.");
  printLine(s, "");
  for (;;) {
    float answer = askShareQuantity(g, "buy");
    QuantityVerdict verdict = checkPurchaseQuantity(answer, affordable);
    if (verdict.outcome == QuantityOutcome::back) return BuyEnd::symbolPrompt;
    if (verdict.outcome == QuantityOutcome::refuse) {
      printErrorLine(s, verdict.message);
      continue;
    }
    recordPurchase(g, companyRecord, company, static_cast<int>(answer));
    return BuyEnd::bought;
  }
}

}  // namespace

PromptEntry buyShares(GameState& g) {
  for (;;) {
    std::string symbol = askTickerSymbol(g, "] of stock to buy [", true);
    if (symbol.empty()) return PromptEntry::commandPrompt;
    if (symbol == "?") {
      listCompanies(g);
      continue;
    }
    int companyRecord = findCompany(g.market, symbol);
    if (companyRecord == 0) {
      printSymbolNotFound(g, symbol, true);
      continue;
    }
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
}
