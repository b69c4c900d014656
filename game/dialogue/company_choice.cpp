/*
 * Turns a typed ticker symbol into a company record number. chooseCompany repeats the question
 * until the answer is empty or matches a company, with listCompanies serving the "?" answer in
 * between. The answers to the symbol question and to the page prompt both travel through the
 * session's inputLine, so each has to be used before the next read.
 */
#include "game/dialogue/company_choice.h"

#include "door/colours.h"
#include "door/terminal.h"
#include "game/dialogue/paging.h"
#include "game/dialogue/trade_check.h"
#include "market/market.h"

namespace {

// The lower-left corner line of code page 437: the Enter key on the caller's screen.
constexpr char kEnterKeyCharacter = static_cast<char>(217);

constexpr int kLinesPerPage = 21;

}  // namespace

std::string askTickerSymbol(GameState& g, const std::string& verbText, bool listOffered) {
  DoorSession& s = g.session;
  printPart(s, "Enter [");
  printPart(s, "symbol", kDoorYellow);
  printPart(s, verbText);
  if (listOffered) {
    printPart(s, "?", kDoorYellow);
    printPart(s, "=");
    printPart(s, "List", kDoorYellow);
  } else {
    printPart(s, std::string("<") + kEnterKeyCharacter, kDoorYellow);
    printPart(s, "=");
    printPart(s, "None", kDoorYellow);
  }
  // Left in outputText and not printed, so that it becomes the tail of the prompt for readLine.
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
  printPart(s, typed, kDoorMagenta);
  printLine(s, "] Not Found!");
  if (emptyLineAfter) printLine(s, "");
}

void listCompanies(GameState& g) {
  DoorSession& s = g.session;
  int lines = 0;
  // Company records start at 3, hence the shift by 2: five companies occupy records 3 to 7.
  for (int record = 3; record <= companyCount(g.market) + 2; ++record) {
    CompanyRecord company = readCompany(g.market, record);
    printPart(s, "     " + company.symbol() + "    ", kDoorWhite);
    printLine(s, company.displayName());
    ++lines;
    // After an NS answer inputLine stays "NS", so the count runs past 21 without another pause.
    // When chooseCompany calls this, inputLine holds "?", so an NS from an earlier listing does
    // not carry over.
    if (lines == kLinesPerPage && !nonstopAnswered(g)) {
      printLine(s, "");
      pagePrompt(g);
      lines = 0;
      if (stopAnswered(g)) return;
    }
  }
  printLine(s, "");
}

int chooseCompany(GameState& g, const std::string& verbText) {
  for (;;) {
    std::string answer = askTickerSymbol(g, verbText, true);
    if (answer.empty()) return 0;
    if (answer == "?") {
      listCompanies(g);
      continue;
    }
    // Done before the lookup, so the record number returned belongs to the market as it is now and
    // g.trader is current as well.
    readMarketAfresh(g);
    // Record 0 means no match, which is why 0 can also stand for an empty answer in the return
    // value.
    if (int record = findCompany(g.market, answer)) return record;
    printSymbolNotFound(g, answer, true);
  }
}
