// The analysis (A) and chart (G) commands: one company's price history.

#include "door/terminal.h"
#include "game/trading/company_choice.h"
#include "game/info/history_table.h"
#include "game/info/market_info_commands.h"
#include "game/info/price_chart.h"
#include "game/info/price_ring.h"
#include "game/trading/stock_dialogue.h"
#include "market/market_files.h"

// Asks for a company until chooseCompany returns 0, which ends the loop. The record is read anew
// for each choice, and the quote comes first because the table's line counter starts with those
// lines already counted.
PromptEntry analysisCommand(GameState& g) {
  while (int record = chooseCompany(g, "] of stock to analyze [")) {
    CompanyRecord company = readCompany(g.market, record);
    showQuote(g, company);
    if (showHistoryTable(g, company.history, "Last", 6)) printLine(g.session, "");
  }
  return PromptEntry::commandPrompt;
}

PromptEntry chartCommand(GameState& g) {
  DoorSession& s = g.session;
  while (int record = chooseCompany(g, "] of stock to chart [")) {
    CompanyRecord company = readCompany(g.market, record);
    showQuote(g, company);
    printLine(s, "   Date Of Quote", 5);
    printLine(s, "   -------------");
    int slot = static_cast<int>(g.market.currentSlot);
    // The scale is fixed before the loop and from the same starting slot as the rows, so each
    // price drawn lies inside it and no bar length is negative.
    ChartScale scale = chartScale(company.history, slot);
    for (int row = 1; row <= kChartRows; ++row) {
      printPieces(s, chartRow(row, slotValue(company.history, slot), scale));
      slot = previousSlot(slot);
    }
    printLine(s, "");
  }
  return PromptEntry::commandPrompt;
}
