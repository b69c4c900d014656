/*
 * Reports who holds a company's shares and options. The command loop gets a record number from
 * chooseCompany, and showExchangeReport prints the quote followed by four lists: long, short,
 * calls and puts. Each list walks the company's records separately, filters out what does not
 * belong and turns the rest into rows. The row functions are pure and do no printing.
 */
#include "game/info/exchange_report.h"

#include <cstdlib>

#include "door/colours.h"
#include "door/number_text.h"
#include "door/terminal.h"
#include "game/dialogue/company_choice.h"
#include "game/dialogue/quote_block.h"
#include "game/rules/option_kind.h"
#include "game/rules/option_pricing.h"
#include "market/market.h"

Pieces shareHolderRow(const SharePosition& position, const std::string& traderName) {
  bool isLong = position.shares > 0;
  // The sign only selects the wording: -200 is printed as 200 shares shorted. A count of zero
  // would read as shorted too, so callers filter it out first.
  float shares = static_cast<float>(std::abs(position.shares));
  return {{"     ", kDoorGrey},
          {formatWhole(shares, 5), kDoorMagenta},
          {isLong ? " shares owned by " : " shares shorted by ", kDoorGrey},
          {traderName, kDoorWhite}};
}

Pieces optionHolderRow(const OptionPosition& holding, const std::string& traderName) {
  return {{"     ", kDoorGrey},
          {formatWhole(holding.quantity, 5), kDoorMagenta},
          {" " + monthName(holding.expiryMonth) + " ", kDoorCyan},
          {formatWhole(holding.strike, 3), kDoorCyan},
          {isCall(holding) ? " call options owned by " : " put options owned by ", kDoorGrey},
          {traderName, kDoorWhite}};
}

namespace {
constexpr const char* kDashedLine = "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -";

void printHeading(DoorSession& s, const char* word, int colour, const char* rest) {
  printLine(s, "");
  printPart(s, word, colour);
  printLine(s, rest);
}

// Called once for each side, so a company's positions are read twice to keep long and short
// holders in separate groups.
void listShareHolders(GameState& g, int companyRecord, bool longSide) {
  bool first = true;
  const Market& m = g.market;
  for (int record : companyPositionRecords(m, companyRecord)) {
    SharePosition position = readPosition(g.market, record);
    // Trader 0 marks a record without a holder. The company is compared again with the record just
    // read, so an entry that no longer matches is passed over.
    if (position.trader == 0 || position.company != companyRecord) continue;
    // Zero shares fail both tests, so an emptied position appears on neither side.
    if (longSide ? position.shares <= 0 : position.shares >= 0) continue;
    // The heading waits for the first matching holder; a side without holders prints nothing at
    // all, not even the empty line before the heading.
    if (first) {
      printHeading(g.session, longSide ? "   Long " : "   Short ", longSide ? kDoorGreen : kDoorRed, "Positions");
      first = false;
    }
    // Positions store only the trader's record number, so the name is looked up for each row.
    printPieces(g.session, shareHolderRow(position, readTrader(g.market, position.trader).name));
  }
}

// Works like listShareHolders, with the option kind in place of the sign; quantities of zero or
// less are skipped for both kinds.
void listOptionHolders(GameState& g, int companyRecord, OptionKind kind) {
  bool calls = kind == OptionKind::call;
  bool first = true;
  const Market& m = g.market;
  for (int record : companyOptionRecords(m, companyRecord)) {
    OptionPosition holding = readOption(g.market, record);
    if (holding.trader == 0 || holding.company != companyRecord) continue;
    if (optionKindOf(holding) != kind || holding.quantity <= 0) continue;
    if (first) {
      printHeading(g.session, calls ? "   Call " : "   Put ", calls ? kDoorGreen : kDoorRed, "Options");
      first = false;
    }
    printPieces(g.session, optionHolderRow(holding, readTrader(g.market, holding.trader).name));
  }
}
}  // namespace

void showExchangeReport(GameState& g, int companyRecord, const CompanyRecord& company) {
  DoorSession& s = g.session;
  printLine(s, kDashedLine, kDoorBlue);
  showQuoteLinesForReport(g, company);
  listShareHolders(g, companyRecord, true);
  listShareHolders(g, companyRecord, false);
  listOptionHolders(g, companyRecord, OptionKind::call);
  listOptionHolders(g, companyRecord, OptionKind::put);
  printLine(s, kDashedLine, kDoorBlue);
  printLine(s, "");
}

PromptEntry exchangeReportCommand(GameState& g) {
  // The loop ends on record 0, which chooseCompany returns for an empty answer; after each report
  // it asks for another company.
  while (int record = chooseCompany(g, "] of stock to obtain report on [")) {
    // chooseCompany has just refreshed the market, so the company read here is up to date.
    showExchangeReport(g, record, readCompany(g.market, record));
    g.trader = readTrader(g.market, g.traderRecord);
  }
  return PromptEntry::commandPrompt;
}
