/*
 * Runs the options menu in rounds: each lists the trader's option holdings, asks for a letter and
 * hands over to buying, selling or the premium tables. The listing has to come first, because the
 * count it returns decides whether selling is offered, and that count and a company number are
 * passed on to the selling branch. Each branch answers with an ExchangeExit, which either starts
 * another round or ends the command.
 */
#include "game/options/options_exchange.h"

#include "door/colours.h"
#include "door/terminal.h"
#include "game/dialogue/bad_command.h"
#include "game/options/exchange_prompts.h"
#include "game/options/option_buying.h"
#include "game/options/option_portfolio.h"
#include "game/options/option_selling.h"
#include "game/options/premium_table.h"
#include "game/rules/option_pricing.h"

namespace {

// The menu answer: "B", "S" (only when options are held), "D", or "" to leave.
std::string askExchangeChoice(GameState& g, bool holdsOptions) {
  for (;;) {
    std::string answer;
    if (holdsOptions) {
      answer = askCommandWord(g.session, {{"Do You Wish To [", kDoorGrey},
                                          {"B", kDoorYellow},
                                          {"]uy [", kDoorGrey},
                                          {"S", kDoorYellow},
                                          {"]ell [", kDoorGrey},
                                          {"D", kDoorYellow},
                                          {"]isplay? ", kDoorGrey}});
    } else {
      answer = askCommandWord(g.session, {{"Do You Wish To [", kDoorGrey},
                                          {"B", kDoorYellow},
                                          {"]uy Or [", kDoorGrey},
                                          {"D", kDoorYellow},
                                          {"]isplay? ", kDoorGrey}});
    }
    // With nothing held, S falls through to the bad-command answer and the question is put again,
    // so sellOptions is entered only with a count above zero.
    if (answer.empty() || answer == "B" || answer == "D" || (holdsOptions && answer == "S")) return answer;
    badCommand(g.session);
  }
}

}  // namespace

PromptEntry optionsExchange(GameState& g) {
  for (;;) {
    // Set back to 0 each round, so no company number from an earlier listing is carried into this
    // one.
    int lastCompany = 0;
    int held = showOptionPortfolio(g, &lastCompany);
    printLine(g.session, "");
    std::string choice = askExchangeChoice(g, held > 0);
    if (choice.empty()) return PromptEntry::commandPrompt;
    ExchangeExit exit = ExchangeExit::exchangeEntry;
    if (choice == "B") exit = buyOptions(g);
    if (choice == "D") exit = displayOptions(g);
    if (choice == "S") exit = sellOptions(g, held, lastCompany);
    // An exchangeEntry result falls through to the next round, which lists the portfolio again.
    if (exit == ExchangeExit::commandPrompt) return PromptEntry::commandPrompt;
  }
}

ExchangeExit displayOptions(GameState& g) {
  for (;;) {
    CompanyRecord company;
    if (askOptionableCompany(g, "] of stock to display [", company) == 0) return ExchangeExit::exchangeEntry;
    showPremiumTable(g, OptionKind::call, company);
    showPremiumTable(g, OptionKind::put, company);
  }
}
