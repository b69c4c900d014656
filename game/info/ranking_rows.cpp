/*
 * Builds the two heading lines and the coloured row of the rankings listing, with fixed field
 * widths so that the columns line up.
 */
#include "door/number_text.h"
#include "game/info/rankings_command.h"

Pieces rankingsColumnLine() {
  return {{"   Rank   Investor                     NetWorth    Days         ROR", 5}};
}

Pieces rankingsRuleLine() {
  return {{"   ====   =========================   ==========   ====   =========", 0}};
}

Pieces rankingRow(int rank, const TraderRecord& trader, int today) {
  // Days are counted from joinedDay: a trader who joined on day 120 shows 5 on day 125.
  return {{formatWhole(static_cast<float>(rank), 6), 6},
          {"   " + trader.name + "    ", 7},
          {formatFixed2(trader.netWorth, 9), 3},
          {"    ", 0},
          {formatWhole(static_cast<float>(today - trader.joinedDay), 4), 4},
          {"   ", 0},
          {formatFixed2(trader.returnRate, 9), 2}};
}
