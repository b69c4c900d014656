#include "game/dialogue/quote_block.h"

#include "door/number_text.h"
#include "door/terminal.h"

namespace {

void printQuoteLines(DoorSession& s, const CompanyRecord& company, const std::string& marketValueText) {
  printPart(s, "   " + company.symbol() + "  ", 7);
  printLine(s, " " + company.displayName(), 8);
  printPart(s, "   60 Day Hi:");
  printPart(s, numberText(company.high60), 2);
  printPart(s, "   60 Day Lo:");
  printPart(s, numberText(company.low60), 4);
  printPart(s, "   Current:");
  printLine(s, numberText(company.price), 7);
  printPart(s, "   Shares Outstanding:");
  if (company.sharesOutstanding != 0) {
    printPart(s, numberText(company.sharesOutstanding), 3);
    printPart(s, marketValueText);
    printLine(s, formatFixed2(company.price * company.sharesOutstanding, 0), 2);
  } else {
    printLine(s, numberText(company.sharesOutstanding), 1);
  }
}

}  // namespace

void showQuote(GameState& g, const CompanyRecord& company) {
  printQuoteLines(g.session, company, "   Market Value: $ ");
  printLine(g.session, "");
}

void showQuoteLinesForReport(GameState& g, const CompanyRecord& company) {
  printQuoteLines(g.session, company, "   Market Value: $");
}
