/*
 * Runs the quotes listing: reads the company records in order, prints a row for each and pauses
 * between pages. The change in a row is taken from the price in the ring slot before the current
 * one.
 */
#include "game/info/quotes_command.h"

#include "door/terminal.h"
#include "game/dialogue/listing_pause.h"
#include "game/info/market_info_commands.h"
#include "game/dialogue/page_counter.h"
#include "game/info/price_ring.h"
#include "game/trading/stock_dialogue.h"
#include "market/market_files.h"

PromptEntry quotesCommand(GameState& g) {
  int yesterday = previousSlot(static_cast<int>(g.market.currentSlot));
  PageCounter counter{4, 23, 4};
  printPieces(g.session, quotesHeaderLine());
  printPieces(g.session, quotesDashLine());
  // The first company is record 3, so with 10 companies the last is 12.
  int last = g.market.companyCount + 2;
  for (int record = 3; record <= last; ++record) {
    CompanyRecord company = readCompany(g.market, record);
    printPieces(g.session, quoteRow(company, slotValue(company.history, yesterday)));
    // A full page asks only if more records follow and no nonstop answer was given.
    if (counter.countLine() && record != last && !nonstopAnswered(g)) {
      if (pauseListing(g)) return PromptEntry::commandPrompt;
      counter.restart();
      printPieces(g.session, quotesHeaderLine());
      printPieces(g.session, quotesDashLine());
    }
  }
  return PromptEntry::commandPrompt;
}
