/*
 * Prints the index record's 60-day high and low, the prime rate and the total market value, then
 * the index's own history table.
 */
#include "door/number_text.h"
#include "door/terminal.h"
#include "game/info/history_table.h"
#include "game/info/market_info_commands.h"
#include "market/market_files.h"

PromptEntry marketStatisticsCommand(GameState& g) {
  DoorSession& s = g.session;
  printLine(s, "Market Statistics:");
  IndexRecord index = readIndexRecord(g.market);
  printPart(s, "   60 Day Hi:");
  printPart(s, numberText(index.high60), 2);
  printPart(s, "   60 Day Lo:");
  printLine(s, numberText(index.low60), 6);
  // The record holds the rate as half-point steps above 7: step 3 gives 8.5.
  float primeRate = index.primeRateStep * 0.5f + 7;
  printPart(s, "   Prime Rate: ");
  printPart(s, formatFixed2(primeRate, 5), 4);
  printPart(s, "   Total Market Value: $ ");
  printLine(s, formatFixed2(index.totalMarketValue, 0), index.totalMarketValue != 0 ? 3 : 1);
  printLine(s, "");
  showHistoryTable(g, index.history, "Close", 7);
  return PromptEntry::commandPrompt;
}
