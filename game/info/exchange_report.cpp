#include "game/info/exchange_report.h"

#include "door/terminal.h"
#include "game/trading/company_choice.h"
#include "game/info/market_info_commands.h"
#include "game/trading/stock_dialogue.h"
#include "market/market_files.h"

namespace {
constexpr const char* kDashedLine = "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -";

void printHeading(DoorSession& s, const char* word, int colour, const char* rest) {
  printLine(s, "");
  printPart(s, word, colour);
  printLine(s, rest);
}

void listShareHolders(GameState& g, int companyRecord, bool longSide) {
  bool first = true;
  for (int record = 2; record <= g.market.ownerHighest; ++record) {
    SharePosition position = readPosition(g.market, record);
    if (position.trader == 0 || position.company != companyRecord) continue;
    if (longSide ? position.shares <= 0 : position.shares >= 0) continue;
    if (first) {
      printHeading(g.session, longSide ? "   Long " : "   Short ", longSide ? 2 : 4, "Positions");
      first = false;
    }
    printPieces(g.session, shareHolderRow(position, readTrader(g.market, position.trader).name));
  }
}

void listOptionHolders(GameState& g, int companyRecord, const std::string& kind) {
  bool calls = kind == "CA";
  bool first = true;
  for (int record = 2; record <= g.market.optionHighest; ++record) {
    OptionPosition holding = readOption(g.market, record);
    if (holding.trader == 0 || holding.company != companyRecord) continue;
    if (holding.kind != kind || holding.quantity <= 0) continue;
    if (first) {
      printHeading(g.session, calls ? "   Call " : "   Put ", calls ? 2 : 4, "Options");
      first = false;
    }
    printPieces(g.session, optionHolderRow(holding, readTrader(g.market, holding.trader).name));
  }
}
}  // namespace

void showExchangeReport(GameState& g, int companyRecord, const CompanyRecord& company) {
  DoorSession& s = g.session;
  printLine(s, kDashedLine, 1);
  showQuoteLinesForReport(g, company);
  listShareHolders(g, companyRecord, true);
  listShareHolders(g, companyRecord, false);
  listOptionHolders(g, companyRecord, "CA");
  listOptionHolders(g, companyRecord, "PU");
  printLine(s, kDashedLine, 1);
  printLine(s, "");
}

PromptEntry exchangeReportCommand(GameState& g) {
  while (int record = chooseCompany(g, "] of stock to obtain report on [")) {
    showExchangeReport(g, record, readCompany(g.market, record));
    g.trader = readTrader(g.market, g.traderRecord);
  }
  return PromptEntry::commandPrompt;
}
