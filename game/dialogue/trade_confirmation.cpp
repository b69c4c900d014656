/*
 * Prints the receipt of a trade from the wording supplied for its kind, so buying, selling and
 * options share one layout. The commission line uses the common rate, while the total uses only
 * totalFactor.
 */
#include "game/dialogue/trade_confirmation.h"

#include "door/colours.h"
#include "door/number_text.h"
#include "door/terminal.h"
#include "game/dialogue/screen_pieces.h"
#include "game/rules/commission.h"

void printTradeConfirmation(DoorSession& s, const TradeWords& words, const std::string& symbol, int quantity,
                            float price) {
  float v = static_cast<float>(quantity);
  printPart(s, words.done);
  printPart(s, numberText(v), kDoorRed);
  printPart(s, words.what);
  printPart(s, symbol, kDoorCyan);
  printPart(s, words.at);
  printPart(s, bareNumberText(price), kDoorWhite);
  printLine(s, " per");
  printPart(s, words.commission);
  printPart(s, formatFixed2(kCommissionRate * v * price, 0), kDoorMagenta);
  printLine(s, " in commission costs.");
  printPart(s, words.total);
  // Nothing here adds the commission, so totalFactor must already include it where the total
  // should. For 100 shares at 25, a factor of 1.5 would print 3750.
  printLine(s, formatFixed2(words.totalFactor * v * price, 0), kDoorGreen);
  for (int i = 0; i < words.emptyLinesAfter; ++i) printLine(s, "");
}
