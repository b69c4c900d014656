#include "game/options/options_exchange.h"

#include "door/terminal.h"
#include "game/session/command_loop.h"
#include "game/options/option_buying.h"
#include "game/options/option_portfolio.h"
#include "game/rules/option_pricing.h"
#include "game/options/option_selling.h"
#include "game/options/exchange_prompts.h"
#include "game/trading/stock_dialogue.h"

namespace {

// The menu answer: "B", "S" (only when options are held), "D", or "" to leave.
std::string askExchangeChoice(GameState& g, bool holdsOptions) {
  for (;;) {
    std::string answer;
    if (holdsOptions) {
      answer = askCommandWord(g.session, {{"Do You Wish To [", 0}, {"B", 6}, {"]uy [", 0}, {"S", 6},
                                          {"]ell [", 0}, {"D", 6}, {"]isplay? ", 0}});
    } else {
      answer = askCommandWord(g.session, {{"Do You Wish To [", 0}, {"B", 6}, {"]uy Or [", 0}, {"D", 6},
                                          {"]isplay? ", 0}});
    }
    if (answer.empty() || answer == "B" || answer == "D" || (holdsOptions && answer == "S")) return answer;
    badCommand(g.session);
  }
}

}  // namespace

PromptEntry optionsExchange(GameState& g) {
  for (;;) {
    int lastCompany = 0;
    int held = showOptionPortfolio(g, &lastCompany);
    printLine(g.session, "");
    std::string choice = askExchangeChoice(g, held > 0);
    if (choice.empty()) return PromptEntry::commandPrompt;
    ExchangeExit exit = ExchangeExit::exchangeEntry;
    if (choice == "B") exit = buyOptions(g);
    if (choice == "D") exit = displayOptions(g);
    if (choice == "S") exit = sellOptions(g, held, lastCompany);
    if (exit == ExchangeExit::commandPrompt) return PromptEntry::commandPrompt;
  }
}

ExchangeExit displayOptions(GameState& g) {
  for (;;) {
    CompanyRecord company;
    if (askOptionableCompany(g, "] of stock to display [", company) == 0) return ExchangeExit::exchangeEntry;
    showPremiumTable(g, "CA", company);
    showPremiumTable(g, "PU", company);
  }
}
