/*
 * Prints the quote history table page by page, walking the price ring backwards from the market's
 * current slot. It keeps its own line count, pauses when a page is full unless nonstop was
 * answered, and repeats the headers after a pause. An N ends it early, and the caller learns this
 * from the result.
 */
#include "game/info/history_table.h"

#include "game/dialogue/listing_pause.h"
#include "game/dialogue/page_counter.h"
#include "game/info/price_ring.h"
#include "game/trading/stock_dialogue.h"

namespace {
constexpr int kHistoryRows = 59;  // the 60th value only serves as the day before row 59
constexpr int kFirstCount = 8;    // the quote block and two headers are already on the page

void printHeaders(GameState& g, const std::string& columnName, int columnWidth) {
  printPieces(g.session, historyHeaderLine(columnName));
  printPieces(g.session, historyDashLine(columnWidth));
}
}  // namespace

bool showHistoryTable(GameState& g, const PriceHistory& history, const std::string& columnName,
                      int columnWidth) {
  printHeaders(g, columnName, columnWidth);
  PageCounter counter{kFirstCount, 23, 4};
  int slot = static_cast<int>(g.market.currentSlot);
  for (int row = 1; row <= kHistoryRows; ++row) {
    int before = previousSlot(slot);
    float value = slotValue(history, slot);
    float change = value - slotValue(history, before);
    // The older slot becomes the next row's own, but only once value and change have been taken.
    slot = before;
    printPieces(g.session, historyRow(row, value, change, columnWidth));
    if (counter.countLine() && !nonstopAnswered(g)) {
      if (pauseListing(g)) return false;
      counter.restart();
      printHeaders(g, columnName, columnWidth);
    }
  }
  return true;
}
