/*
 * Asks the questions shared by buying and selling options. askCommandWord shows the prompt, reads
 * the answer into the session and hands back its command word; askOptionKind repeats it until the
 * answer is usable or empty. askOptionableCompany does the same with the stock question, showing a
 * quote before it judges the price.
 */
#include "game/options/exchange_prompts.h"

#include "door/terminal.h"
#include "game/dialogue/bad_command.h"
#include "game/dialogue/company_choice.h"
#include "game/dialogue/quote_block.h"
#include "game/rules/option_pricing.h"
#include "market/market.h"

std::string askCommandWord(DoorSession& s, const Pieces& pieces) {
  leavePrompt(s, pieces);
  readCommandWord(s);
  return s.commandWord;
}

std::optional<OptionKind> askOptionKind(DoorSession& s, const Pieces& pieces) {
  for (;;) {
    std::string answer = askCommandWord(s, pieces);
    if (answer.empty()) return std::nullopt;
    if (answer == "C") return OptionKind::call;
    if (answer == "P") return OptionKind::put;
    badCommand(s);
  }
}

int askOptionableCompany(GameState& g, const std::string& verbText, CompanyRecord& company) {
  // Record 0 from chooseCompany ends the loop. A stock that is refused leaves its record in
  // company, so callers must go by the returned number.
  while (int record = chooseCompany(g, verbText)) {
    company = readCompany(g.market, record);
    showQuote(g, company);
    if (isOptionable(company.price)) return record;
    printErrorLine(g.session, "   Only stocks over $20 can be optioned!");
  }
  return 0;
}
