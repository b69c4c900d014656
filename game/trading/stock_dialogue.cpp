/*
 * Holds the prompts and quote lines that the trading commands share. Answers arrive in the
 * session's inputLine, and the last piece of a prompt goes into outputText just before readLine.
 */
#include "game/trading/stock_dialogue.h"

#include "door/number_text.h"
#include "door/terminal.h"

namespace {

// The lower-left corner line of code page 437: the Enter key on the caller's screen.
constexpr char kEnterKeyCharacter = static_cast<char>(217);

}  // namespace

// Returns a copy of the trimmed, upper-cased line, so it stays good when a later prompt overwrites
// inputLine. A blank answer comes back empty, which the trading commands take as leaving.
std::string askTickerSymbol(GameState& g, const std::string& verbText, bool listOffered) {
  DoorSession& s = g.session;
  printPart(s, "Enter [");
  printPart(s, "symbol", 6);
  printPart(s, verbText);
  // The hint must fit the caller: "?" is offered only where the calling loop handles it, as
  // chooseCompany does.
  if (listOffered) {
    printPart(s, "?", 6);
    printPart(s, "=");
    printPart(s, "List", 6);
  } else {
    printPart(s, std::string("<") + kEnterKeyCharacter, 6);
    printPart(s, "=");
    printPart(s, "None", 6);
  }
  s.outputText = "]? ";
  readLine(s);
  printLine(s, "");
  trimInput(s);
  upperCaseInput(s);
  return s.inputLine;
}

void printSymbolNotFound(GameState& g, const std::string& typed, bool emptyLineAfter) {
  DoorSession& s = g.session;
  printPart(s, "Ticker Symbol [");
  printPart(s, typed, 5);
  printLine(s, "] Not Found!");
  if (emptyLineAfter) printLine(s, "");
}

// The number is returned unchecked; limits are left to the caller.
float askShareQuantity(GameState& g, const std::string& verb) {
  DoorSession& s = g.session;
  printPart(s, "How many shares do you wish to to " + verb + " [");
  printPart(s, "0", 6);
  s.outputText = "]? ";
  readLine(s);
  printLine(s, "");
  return static_cast<float>(numericValue(s.inputLine));
}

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
  // With no shares outstanding the market value is left out. Otherwise it is price times shares:
  // 1,000 shares at 12.50 give 12,500.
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

// Unlike showQuote, adds no empty line, and its label has no space after the dollar sign.
void showQuoteLinesForReport(GameState& g, const CompanyRecord& company) {
  printQuoteLines(g.session, company, "   Market Value: $");
}
