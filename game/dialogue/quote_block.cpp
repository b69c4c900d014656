/*
 * Prints a company's name, price range and market value for the trading dialogues and the exchange
 * report. Both public functions share printQuoteLines and differ only in the text before the
 * market value and in the empty line at the end.
 */
#include "game/dialogue/quote_block.h"

#include "door/colours.h"
#include "door/number_text.h"
#include "door/terminal.h"

namespace {

void printQuoteLines(DoorSession& s, const CompanyRecord& company, const std::string& marketValueText) {
  printPart(s, "   " + company.symbol() + "  ", kDoorWhite);
  printLine(s, " " + company.displayName(), kDoorBlackOnWhite);
  printPart(s, "   60 Day Hi:");
  printPart(s, numberText(company.high60), kDoorGreen);
  printPart(s, "   60 Day Lo:");
  printPart(s, numberText(company.low60), kDoorRed);
  printPart(s, "   Current:");
  printLine(s, numberText(company.price), kDoorWhite);
  printPart(s, "   Shares Outstanding:");
  // Without shares outstanding the line ends after the zero and no market value is shown.
  // Otherwise the value is price times shares: 1000 shares at 25 give 25000.
  if (company.sharesOutstanding != 0) {
    printPart(s, numberText(company.sharesOutstanding), kDoorCyan);
    printPart(s, marketValueText);
    printLine(s, formatFixed2(company.price * company.sharesOutstanding, 0), kDoorGreen);
  } else {
    printLine(s, numberText(company.sharesOutstanding), kDoorBlue);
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
