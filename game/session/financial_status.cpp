/*
 * Prints the account summary: cash or margin debit, net worth and rate of return, then a line for
 * each share and option holding. The money figures come from the trader record, while the holdings
 * are read from the market and shown at current prices. Net worth is therefore the stored figure,
 * not a sum of the lines listed below it.
 */
#include "game/session/financial_status.h"

#include <cmath>

#include "door/colours.h"
#include "door/door_platform.h"
#include "door/number_text.h"
#include "door/terminal.h"
#include "game/rules/option_pricing.h"

namespace {

constexpr int kValueWidth = 11;

void printValueLine(DoorSession& s, const std::string& value, int colour, const std::string& label) {
  printPart(s, value, colour);
  printLine(s, label);
}

void printMoneyLines(DoorSession& s, const TraderRecord& t) {
  const std::string zero = formatFixed2(0, kValueWidth);
  // Cash and margin debit are one signed number in the record: -250 prints 0.00 as the balance and
  // 250.00 as the debit.
  if (t.cash < 0) {
    printValueLine(s, zero, kDoorBlue, " :Cash Balance");
    printValueLine(s, formatFixed2(std::fabs(t.cash), kValueWidth), kDoorRed, " :Margin Debit");
  } else {
    printValueLine(s, formatFixed2(t.cash, kValueWidth), kDoorGreen, " :Cash Balance");
    printValueLine(s, zero, kDoorBlue, " :Margin Debit");
  }
  printValueLine(s, formatFixed2(t.netWorth, kValueWidth), kDoorCyan, " :Net Worth");
  int rateColour = t.returnRate > 0 ? kDoorGreen : (t.returnRate < 0 ? kDoorRed : kDoorBlue);
  printValueLine(s, formatFixed1(t.returnRate, kValueWidth), rateColour, " :ROR(% per annum)");
}

// One holding line: count, words, symbol, current price and what was paid or received.
void printHoldingLine(DoorSession& s, int count, const std::string& words, const std::string& symbol,
                      float current, const std::string& paidWords, float paid) {
  printPart(s, "     ");
  printPart(s, formatWhole(static_cast<float>(count), 6), kDoorGreen);
  printPart(s, words);
  printPart(s, symbol, kDoorCyan);
  printPart(s, " at $");
  printPart(s, formatFixed3(current, 7), kDoorWhite);
  // paidWords opens the bracket that the last print closes.
  printPart(s, paidWords);
  printPart(s, formatFixed3(paid, 7), kDoorRed);
  printLine(s, ")");
}

}  // namespace

void showFinancialStatus(GameState& g) {
  DoorSession& s = g.session;
  const Market& m = g.market;
  printLine(s, "Your Current Financial Status:");
  printMoneyLines(s, g.trader);
  printLine(s, "   Portfolio:");
  bool anyListed = false;
  const auto trader = static_cast<std::int16_t>(g.traderRecord);
  for (int n : traderPositionRecords(m, trader)) {
    SharePosition p = readPosition(m, n);
    // The record's own trader and count decide, even though the number came from a lookup by
    // trader. Only a count of zero is dropped: a negative one stays and is worded as sold, so -200
    // is listed with the price it was sold at.
    if (p.trader != g.traderRecord || p.shares == 0) continue;
    CompanyRecord c = readCompany(m, p.company);
    printHoldingLine(s, p.shares, " shares of  ", c.symbol(), c.price,
                     p.shares > 0 ? " (bought at $" : " (sold   at $", p.averagePrice);
    anyListed = true;
  }
  // Premiums depend on the days left to expiry, so one clock reading prices all the options listed
  // for the same date.
  ClockReading today = doorClock(g.session);
  for (int n : traderOptionRecords(m, trader)) {
    OptionPosition o = readOption(m, n);
    // Unlike shares, options with a negative count are passed over as well.
    if (o.trader != g.traderRecord || o.quantity <= 0) continue;
    CompanyRecord c = readCompany(m, o.company);
    printHoldingLine(s, o.quantity, " options on ", c.symbol(), seriesPremium(c, o, today), " (bought at $",
                     o.premiumPaid);
    anyListed = true;
  }
  // Goes by lines printed, not records found, as those found may all have been skipped.
  if (!anyListed) printLine(s, "       Your portfolio is empty!", kDoorBlue);
}
