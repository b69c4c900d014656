/*
 * Builds the exchange report's rows for share and option holders as coloured pieces, leaving the
 * lookup of the trader's name and the printing to the caller.
 */
#include <cstdlib>

#include "door/number_text.h"
#include "game/info/exchange_report.h"
#include "game/rules/option_pricing.h"

Pieces shareHolderRow(const SharePosition& position, const std::string& traderName) {
  bool isLong = position.shares > 0;
  // The sign has already chosen the wording, so the count is shown without it.
  float shares = static_cast<float>(std::abs(position.shares));
  return {{"     ", 0},
          {formatWhole(shares, 5), 5},
          {isLong ? " shares owned by " : " shares shorted by ", 0},
          {traderName, 7}};
}

Pieces optionHolderRow(const OptionPosition& holding, const std::string& traderName) {
  // Any kind other than "CA" is worded as a put.
  return {{"     ", 0},
          {formatWhole(holding.quantity, 5), 5},
          {" " + monthName(holding.expiryMonth) + " ", 3},
          {formatWhole(holding.strike, 3), 3},
          {holding.kind == "CA" ? " call options owned by " : " put options owned by ", 0},
          {traderName, 7}};
}
