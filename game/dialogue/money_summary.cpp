// The money summary that heads the buy, short-sale and option-buying dialogues.

#include <cmath>

#include "door/number_text.h"
#include "door/door_platform.h"
#include "door/terminal.h"
#include "game/dialogue/account_valuation.h"

// Tests the sign of the cash, not its size: zero takes the debit wording, and fabs keeps a minus
// sign out of the amount.
void printMoneySummary(DoorSession& s, const AccountValuation& v, float cash) {
  if (cash > 0) {
    printPart(s, "   You Have $");
    printPart(s, formatFixed2(cash, 0), 2);
    printPart(s, " Cash And ");
  } else {
    printPart(s, "   You Have A $");
    printPart(s, formatFixed2(std::fabs(cash), 0), 4);
    printPart(s, " Debit And ");
  }
  // Stock and options are shown as one sum, so a trader holding only options does not get the
  // empty-portfolio wording. Short positions are left out here and have their own line below,
  // printed only when there are some.
  float holdings = v.longValue + v.optionValue;
  if (holdings > 0) {
    printPart(s, "Stock/Options Worth $");
    printPart(s, formatFixed2(holdings, 0), 3);
    printLine(s, ".");
  } else {
    printPart(s, "An ");
    printPart(s, "Empty ", 1);
    printLine(s, "Portfolio.");
  }
  if (v.shortLiabilities > 0) {
    printPart(s, "   You Have Short Liabilities Of $");
    printPart(s, formatFixed2(v.shortLiabilities, 0), 4);
    printLine(s, ".");
  }
  printPart(s, "   Your Available Margin Credit Is $");
  printPart(s, formatFixed2(v.marginCredit, 0), 3);
  printLine(s, ".");
  printLine(s, "");
}

// The same g.trader.cash goes into the valuation and the printed summary, so g.trader has to be
// current before the call; nothing here reads it again from the files.
AccountValuation valueAccount(GameState& g) {
  AccountValuation v = valueHoldings(g.market, g.traderRecord, g.trader.cash, doorClock(g.session));
  printMoneySummary(g.session, v, g.trader.cash);
  return v;
}
