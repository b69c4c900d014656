// The call and put premium tables of the options exchange.

#include "door/number_text.h"
#include "door/door_platform.h"
#include "door/terminal.h"
#include "game/options/option_portfolio.h"
#include "game/rules/option_pricing.h"

void showPremiumTable(GameState& g, const std::string& kind, const CompanyRecord& company) {
  DoorSession& s = g.session;
  bool calls = kind == "CA";
  printLine(s, calls ? "   Call   Expir   Price   Expir   Price   Expir   Price"
                     : "   Put    Expir   Price   Expir   Price   Expir   Price");
  ClockReading today = doorClock(g.session);
  for (int strike : offeredStrikes(company.price)) {
    printPart(s, formatWhole(static_cast<float>(strike), 6), 2);
    printPart(s, "     ");
    for (int choice = 1; choice <= 3; ++choice) {
      int month = offeredExpiry(choice, today.month, today.day);
      int days = daysToExpiry(month, today.month, today.day, today.year);
      float k = static_cast<float>(strike);
      float premium = calls ? callPremium(company.price, k, days, company.trend)
                            : putPremium(company.price, k, days, company.trend);
      printPart(s, monthName(month), 4);
      printPart(s, "  ");
      printPart(s, formatFixed3(premium, 7), 3);
      printPart(s, "    ");
    }
    printLine(s, "");
  }
  printLine(s, "");
}
