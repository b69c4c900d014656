#include "game/trading/short_sale.h"

#include <cstdlib>

#include "door/number_text.h"
#include "door/terminal.h"
#include "game/dialogue/account_valuation.h"
#include "game/trading/stock_dialogue.h"
#include "game/trading/trade_bookkeeping.h"
#include "game/trading/trade_rules.h"
#include "game/dialogue/yes_no_question.h"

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
    int companyRecord = findCompany(g.market, symbol);
    if (companyRecord == 0) {
      printSymbolNotFound(g, symbol, false);
      continue;
    }
    CompanyRecord company = readCompany(g.market, companyRecord);
    PositionTable positions = readPositionTable(g.market);
    int shortRecord = firstShortRecord(positions, g.traderRecord, companyRecord);
    if (shortRecord != 0) {
      printPart(s, "You are short ");
      printPart(s, numberText(static_cast<float>(positions[shortRecord].shares)), 4);
      printPart(s, " shares of ");
      printPart(s, company.symbol(), 6);
      printLine(s, " stock.");
      printLine(s, "");
    }
    return shortSale(g, companyRecord, company);
  }
}

PromptEntry shortSale(GameState& g, int companyRecord, CompanyRecord& company) {
  DoorSession& s = g.session;
  showQuote(g, company);
  AccountValuation valuation = valueAccount(g);
  long long limit = affordableShares(company.price, valuation.buyingPower / kShortSaleShare);
  if (limit == 0) {
    printErrorLine(s, "   You can not afford to short any shares of " + company.symbol() + "!");
    return PromptEntry::commandPrompt;
  }
  printPart(s, "   You can afford to sell short");
  printPart(s, numberText(static_cast<float>(limit)), 4);
  printLine(s, " shares.");
  printLine(s, "");
  for (;;) {
    float answer = askShareQuantity(g, "sell short");
    QuantityVerdict verdict = checkShortSaleQuantity(answer, limit);
    if (verdict.outcome == QuantityOutcome::back) return PromptEntry::commandPrompt;
    if (verdict.outcome == QuantityOutcome::refuse) {
      printErrorLine(s, verdict.message);
      continue;
    }
    recordShortSale(g, companyRecord, company, static_cast<int>(answer));
    return PromptEntry::commandPrompt;
  }
}

CoverEnd cover(GameState& g, int companyRecord, CompanyRecord& company, int shortRecord) {
  DoorSession& s = g.session;
  int shares = readPosition(g.market, shortRecord).shares;
  printPart(s, "   You are currently short");
  printPart(s, numberText(static_cast<float>(std::abs(shares))), 4);
  printLine(s, " shares.");
  printLine(s, "");
  for (;;) {
    float answer = askShareQuantity(g, "buy");
    QuantityVerdict verdict = checkCoverQuantity(answer, shares);
    if (verdict.outcome == QuantityOutcome::back) return CoverEnd::symbolPrompt;
    if (verdict.outcome == QuantityOutcome::refuse) {
      printErrorLine(s, verdict.message);
      continue;
    }
    // Into the short record itself, not an earlier record of the company left at 0 shares.
    recordPurchase(g, companyRecord, company, static_cast<int>(answer), shortRecord);
    return CoverEnd::commandPrompt;
  }
}
