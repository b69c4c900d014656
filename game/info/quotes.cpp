/*
 * Lists the current quotes of the companies as a paged table. quotesCommand walks the company
 * records in number order, has quoteRow turn each into coloured pieces and prints them under the
 * two heading lines. The change column compares the record's price with the price ring slot before
 * the market's current one, which is worked out once before the loop. When a page is full the
 * caller may stop; otherwise the headings are printed again.
 */
#include "game/info/quotes.h"

#include "door/colours.h"
#include "door/number_text.h"
#include "door/terminal.h"
#include "game/dialogue/paging.h"
#include "game/info/price_ring.h"
#include "market/market.h"

Pieces quotesHeaderLine() {
  return {{"Sym    High      Lo      Last    Change   ShsOut   Company Name", kDoorMagenta}};
}

Pieces quotesDashLine() {
  return {{"---   ------   ------   ------   ------   ------   ------------", kDoorGrey}};
}

Pieces quoteRow(const CompanyRecord& company, float yesterdayPrice) {
  Pieces row{{company.symbol(), kDoorCyan}, {"   ", kDoorGrey}, {formatFixed2(company.high60, 6), kDoorGreen},
             {"   ", kDoorGrey},          {formatFixed2(company.low60, 6), kDoorRed}, {"   ", kDoorGrey},
             {formatFixed2(company.price, 6), kDoorWhite}};
  float change = company.price - yesterdayPrice;
  // An exact compare: a difference too small to show still prints as a figure, and only an equal
  // price prints NC.
  if (change != 0)
    row.push_back({"   " + formatFixed3(change, 100 + 6), kDoorGrey});
  else
    row.push_back({"       NC", kDoorGrey});
  row.push_back({"  ", kDoorGrey});
  row.push_back({formatWhole(company.sharesOutstanding, 6), company.sharesOutstanding != 0 ? 3 : 1});
  row.push_back({"    " + company.displayName(), kDoorGrey});
  return row;
}

PromptEntry quotesCommand(GameState& g) {
  int yesterday = previousSlot(static_cast<int>(g.market.header.currentSlot));
  PageCounter counter{4, 23, 4};
  printPieces(g.session, quotesHeaderLine());
  printPieces(g.session, quotesDashLine());
  // Company records start at number 3, so 10 companies take up records 3 to 12.
  int last = companyCount(g.market) + 2;
  for (int record = 3; record <= last; ++record) {
    CompanyRecord company = readCompany(g.market, record);
    printPieces(g.session, quoteRow(company, slotValue(company.history, yesterday)));
    // countLine stands first so that it runs for each row, even after a nonstop answer; no pause
    // follows the last record.
    if (counter.countLine() && record != last && !nonstopAnswered(g)) {
      if (pauseListing(g)) return PromptEntry::commandPrompt;
      counter.restart();
      printPieces(g.session, quotesHeaderLine());
      printPieces(g.session, quotesDashLine());
    }
  }
  return PromptEntry::commandPrompt;
}
