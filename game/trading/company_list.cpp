/*
 * Prints the company list by pages and asks after a full page whether to go on. The answer stays
 * in the session's inputLine, where the two answer tests read it.
 */
#include "door/terminal.h"
#include "game/trading/stock_dialogue.h"

namespace {

constexpr int kLinesPerPage = 21;

}  // namespace

void pagePrompt(GameState& g) {
  DoorSession& s = g.session;
  printPart(s, "More?  [");
  printPart(s, "Y", 6);
  printPart(s, "]es  [");
  printPart(s, "n", 6);
  printPart(s, "]o  [");
  printPart(s, "ns", 6);
  s.outputText = "]Nonstop? ";
  readLine(s);
  upperCaseInput(s);
  printLine(s, "");
}

bool nonstopAnswered(const GameState& g) { return g.session.inputLine == "NS"; }

bool stopAnswered(const GameState& g) { return g.session.inputLine == "N"; }

void listCompanies(GameState& g) {
  DoorSession& s = g.session;
  int lines = 0;
  // Company records begin at 3: with 5 companies the loop reads records 3 to 7.
  for (int record = 3; record <= g.market.companyCount + 2; ++record) {
    CompanyRecord company = readCompany(g.market, record);
    printPart(s, "     " + company.symbol() + "    ", 7);
    printLine(s, company.displayName());
    ++lines;
    // After "NS" the count runs past 21 without a reset, so it does not match again.
    if (lines == kLinesPerPage && !nonstopAnswered(g)) {
      printLine(s, "");
      pagePrompt(g);
      lines = 0;
      if (stopAnswered(g)) return;
    }
  }
  printLine(s, "");
}
