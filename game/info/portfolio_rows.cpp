/*
 * Computes the money amounts and the return of one position and lays them out as a row of the
 * portfolio table, with nothing read or printed.
 */
#include "game/info/portfolio_rows.h"

#include <cmath>
#include <cstdlib>

#include "door/number_text.h"

PortfolioRowValues portfolioRowValues(const SharePosition& position, float price, int today) {
  PortfolioRowValues v;
  float shares = position.shares;
  v.price = price;
  v.days = today - position.tradeDay;
  if (position.shares > 0) {
    // Selling loses 3 percent and buying adds 3: 100 shares bought at 10 and now at 12 give value
    // 1164, cost 1030 and a return of about 13.01.
    v.value = std::floor(shares * price * 0.97f);
    v.cost = std::floor(shares * position.averagePrice * 1.03f);
    // A position bought for nothing has no return to divide out.
    if (v.cost != 0) v.returnPercent = (v.value - v.cost) * 100 / v.cost;
  } else {
    // The factors swap places for a short position: 100 shares sold at 10 and now at 8 give value
    // -824, cost -970 and a return of about 17.72.
    v.value = std::floor(shares * price * 1.03f);
    v.cost = std::floor(shares * position.averagePrice * 0.97f);
    if (v.value != 0) v.returnPercent = (v.cost - v.value) * 100 / v.value;
  }
  return v;
}

Pieces portfolioRow(const std::string& symbol, const SharePosition& position,
                    const PortfolioRowValues& values) {
  float shares = static_cast<float>(std::abs(position.shares));
  return {{"   " + symbol + "    ", 3},
          {rightAligned(numberText(shares), 5) + "    ", 4},
          {formatFixed2(values.price, 7), 7},
          {rightAligned(numberText(std::fabs(values.value)), 10), 2},
          {rightAligned(numberText(std::fabs(values.cost)), 11) + "     ", 4},
          {rightAligned(numberText(static_cast<float>(values.days)), 3) + "   ", 3},
          {formatFixed2(values.returnPercent, 8), 7}};
}
