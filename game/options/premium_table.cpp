/*
 * Prints one company's premiums as a grid, with a row for each offered strike and a month and
 * price pair for each of three expiries. Strikes, months and premiums come from the shared pricing
 * rules, and nothing is stored.
 */
#include "game/options/premium_table.h"

#include "door/colours.h"
#include "door/door_platform.h"
#include "door/number_text.h"
#include "door/terminal.h"
#include "game/rules/option_pricing.h"

void showPremiumTable(GameState& g, OptionKind kind, const CompanyRecord& company) {
  DoorSession& s = g.session;
  bool calls = kind == OptionKind::call;
  printLine(s, calls ? "   Call   Expir   Price   Expir   Price   Expir   Price"
                     : "   Put    Expir   Price   Expir   Price   Expir   Price");
  ClockReading today = doorClock(g.session);
  // A price of 47 gives rows for 40, 50 and 60.
  for (int strike : offeredStrikes(company.price)) {
    printPart(s, formatWhole(static_cast<float>(strike), 6), kDoorGreen);
    printPart(s, "     ");
    for (int choice = 1; choice <= 3; ++choice) {
      // On 20 November the three choices are DEC, JAN and FEB; the day count below takes a month
      // earlier than the current one as next year's.
      int month = offeredExpiry(choice, today.month, today.day);
      int days = daysToExpiry(month, today.month, today.day, today.year);
      float k = static_cast<float>(strike);
      float premium = calls ? callPremium(company.price, k, days, company.trend)
                            : putPremium(company.price, k, days, company.trend);
      printPart(s, monthName(month), kDoorRed);
      printPart(s, "  ");
      printPart(s, formatFixed3(premium, 7), kDoorCyan);
      printPart(s, "    ");
    }
    printLine(s, "");
  }
  printLine(s, "");
}
