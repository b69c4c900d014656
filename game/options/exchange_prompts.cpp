#include "game/options/exchange_prompts.h"

#include "door/number_text.h"
#include "door/terminal.h"
#include "game/rules/option_pricing.h"
#include "game/options/option_trade_rules.h"
#include "game/trading/stock_dialogue.h"

std::string askCommandWord(DoorSession& s, const std::vector<PromptPiece>& pieces) {
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) printPart(s, pieces[i].first, pieces[i].second);
  if (!pieces.empty()) {
    s.outputText += pieces.back().first;
    s.pendingColour = pieces.back().second;
  }
  readCommandWord(s);
  return s.commandWord;
}

float askQuantity(DoorSession& s, const std::string& text) {
  printPart(s, text);
  printPart(s, "0", 6);
  s.outputText += "]? ";
  readLine(s);
  printLine(s, "");
  return static_cast<float>(numericValue(s.inputLine));
}

std::string bareNumberText(float value) {
  std::string text = numberText(value);
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  return text;
}

int askOptionableCompany(GameState& g, const std::string& verbText, CompanyRecord& company) {
  for (;;) {
    std::string symbol = askTickerSymbol(g, verbText, true);
    if (symbol.empty()) return 0;
    if (symbol == "?") {
      listCompanies(g);
      continue;
    }
    int record = findCompany(g.market, symbol);
    if (record == 0) {
      printSymbolNotFound(g, symbol, true);
      continue;
    }
    company = readCompany(g.market, record);
    showQuote(g, company);
    if (!isOptionable(company.price)) {
      printErrorLine(g.session, "   Only stocks over $20 can be optioned!");
      continue;
    }
    return record;
  }
}

void printTradeConfirmation(DoorSession& s, const TradeWords& words, const std::string& symbol, int quantity,
                            float premium) {
  float v = static_cast<float>(quantity);
  printPart(s, words.done);
  printPart(s, numberText(v), 4);
  printPart(s, " options on ");
  printPart(s, symbol, 3);
  printPart(s, " at $");
  printPart(s, bareNumberText(premium), 7);
  printLine(s, " per");
  printPart(s, words.commission);
  printPart(s, formatFixed2(kOptionCommission * v * premium, 0), 5);
  printLine(s, " in commission costs.");
  printPart(s, words.total);
  printLine(s, formatFixed2(words.totalFactor * v * premium, 0), 2);
  for (int i = 0; i < words.emptyLinesAfter; ++i) printLine(s, "");
}
