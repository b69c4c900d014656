/*
 * Repeats the symbol question until it yields a company record; 0 is free to mean "none chosen"
 * and ends the caller's loop.
 */
#include "game/trading/company_choice.h"

#include "game/trading/stock_dialogue.h"

int chooseCompany(GameState& g, const std::string& verbText) {
  for (;;) {
    std::string answer = askTickerSymbol(g, verbText, true);
    if (answer.empty()) return 0;
    if (answer == "?") {
      listCompanies(g);
      continue;
    }
    if (int record = findCompany(g.market, answer)) return record;
    printSymbolNotFound(g, answer, true);
  }
}
