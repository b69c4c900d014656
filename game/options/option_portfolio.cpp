/*
 * Lists the trader's option holdings with their present worth, calls first and then puts.
 * showOptionPortfolio runs listGroup once for each kind; listGroup picks the matching records and
 * printHoldingLine reads the company, prices the holding and prints the figures. One clock reading
 * is passed through, so the premiums rest on the same moment. The count returned and the last
 * company listed let a caller recognise a single holding.
 */
#include "game/options/option_portfolio.h"

#include "door/colours.h"
#include "door/door_platform.h"
#include "door/number_text.h"
#include "door/terminal.h"
#include "game/options/option_trade_rules.h"
#include "game/rules/option_kind.h"
#include "game/rules/option_pricing.h"
#include "platform/clock.h"

namespace {

const char* const kDashes = "   ---   ---   ----   ------   ------    -------    -------    ------";

void printHoldingLine(GameState& g, const OptionPosition& h, const ClockReading& now) {
  DoorSession& s = g.session;
  CompanyRecord company = readCompany(g.market, h.company);
  float premium = seriesPremium(company, h, now);
  // The figures combine today's premium with the one stored at purchase, so value and return move
  // with the stock while cost stays put.
  HoldingFigures f = holdingFigures(h.quantity, premium, h.premiumPaid);
  printPart(s, "   " + company.symbol() + "   ", kDoorCyan);
  printPart(s, monthName(h.expiryMonth) + "   ", kDoorGreen);
  printPart(s, formatWhole(h.strike, 3), kDoorGreen);
  printPart(s, "   ");
  printPart(s, formatWhole(h.quantity, 6), kDoorRed);
  printPart(s, "   ");
  printPart(s, formatFixed3(premium, 7), kDoorWhite);
  // formatWhole right-aligns the same digits numberText gives a whole value.
  printPart(s, formatWhole(f.value, 10), kDoorGreen);
  printPart(s, formatWhole(f.cost, 11) + "   ", kDoorRed);
  printLine(s, formatFixed2(f.returnPercent, 8), kDoorWhite);
}

struct Group {
  OptionKind kind;
  const char* heading;
  int headingColour;
  const char* columns;
};

const Group kCalls{OptionKind::call, "   Call Options Owned", kDoorGreen,
                   "   Sym   Exp   Call    Opts     Curr     $ Value     $Cost     Return"};
const Group kPuts{OptionKind::put, "   Put Options Owned", kDoorRed,
                  "   Sym   Exp   Put     Opts     Curr     $ Value     $Cost     Return"};

// Lists the trader's holdings of one kind in record order; returns how many.
int listGroup(GameState& g, const Group& group, bool blankFirst, const ClockReading& now, int* lastCompany) {
  DoorSession& s = g.session;
  int listed = 0;
  const Market& m = g.market;
  for (int r : traderOptionRecords(m, g.traderRecord)) {
    OptionPosition h = readOption(g.market, r);
    // Passes over records with nothing left in them and those of the other kind, which the second
    // listGroup call picks up.
    if (h.trader != g.traderRecord || h.quantity <= 0 || optionKindOf(h) != group.kind) continue;
    // The headings wait for the first match, so a kind without holdings prints nothing at all.
    if (listed == 0) {
      if (blankFirst) printLine(s, "");
      printLine(s, group.heading, group.headingColour);
      printLine(s, group.columns, kDoorMagenta);
      printLine(s, kDashes);
    }
    printHoldingLine(g, h, now);
    ++listed;
    // Overwritten with each holding, so the last one listed remains; callers that do not need it
    // pass null.
    if (lastCompany) *lastCompany = h.company;
  }
  return listed;
}

}  // namespace

int showOptionPortfolio(GameState& g, int* lastCompany) {
  ClockReading now = doorClock(g.session);
  int calls = listGroup(g, kCalls, false, now, lastCompany);
  // Runs second, so lastCompany ends as the company of the last put, or of the last call if there
  // are no puts. With no holdings it is left untouched.
  int puts = listGroup(g, kPuts, calls > 0, now, lastCompany);
  if (calls + puts == 0) printLine(g.session, "   Your options portfolio is empty!", kDoorBlue);
  return calls + puts;
}
