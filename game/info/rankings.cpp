/*
 * Ranks the traders afresh and lists them by rate of return. rankingsCommand has rankTraders
 * rebuild the ranking links inside a market change and takes the head of the list from it;
 * listRankings then follows nextRanked from record to record, printing a rankingRow for each and
 * pausing between pages. The ranking must be rebuilt before the walk, because the walk relies on
 * the stored links alone. At the end the caller's own record is read again.
 */
#include "game/info/rankings.h"

#include "door/colours.h"
#include "door/door_platform.h"
#include "door/number_text.h"
#include "door/terminal.h"
#include "game/dialogue/paging.h"
#include "game/rules/ranking.h"
#include "market/market.h"
#include "market/market_transaction.h"
#include "platform/clock.h"

Pieces rankingsColumnLine() {
  return {{"   Rank   Investor                     NetWorth    Days         ROR", kDoorMagenta}};
}

Pieces rankingsRuleLine() {
  return {{"   ====   =========================   ==========   ====   =========", kDoorGrey}};
}

Pieces rankingRow(int rank, const TraderRecord& trader, int today) {
  return {{formatWhole(static_cast<float>(rank), 6), kDoorYellow},
          {"   " + trader.name + "    ", kDoorWhite},
          {formatFixed2(trader.netWorth, 9), kDoorCyan},
          {"    ", kDoorGrey},
          {formatWhole(static_cast<float>(today - trader.joinedDay), 4), kDoorRed},
          {"   ", kDoorGrey},
          {formatFixed2(trader.returnRate, 9), kDoorGreen}};
}

namespace {
void printColumnHeaders(DoorSession& s) {
  printPieces(s, rankingsColumnLine());
  printPieces(s, rankingsRuleLine());
}

// Walks the list from `head`, paged; stops early on an N answer.
void listRankings(GameState& g, int head) {
  DoorSession& s = g.session;
  printLine(s, "   Trader Rankings For " + fullDateText(doorClock(s)) +
                   " -> Based On Annual Rate Of Return");
  printColumnHeaders(s);
  PageCounter counter{5, 23, 4};
  int rank = 1;
  // The record number moves on inside the body and only the rank in the loop header; a link of -1
  // ends the list.
  for (int r = head; r != -1; ++rank) {
    bool pageFull = counter.countLine();
    TraderRecord trader = readTrader(g.market, r);
    printPieces(s, rankingRow(rank, trader, g.today));
    r = trader.nextRanked;
    // Leaving here, before the page test, keeps a pause from following the last trader.
    if (r == -1) break;
    if (pageFull && !nonstopAnswered(g)) {
      if (pauseListing(g)) break;
      printColumnHeaders(s);
      counter.restart();
    }
  }
}
}  // namespace

PromptEntry rankingsCommand(GameState& g) {
  DoorSession& s = g.session;
  printPart(s, "Ranking Players...");
  int head = 0;
  int examined = 0;
  // The callback only counts the traders examined; the dots for them are printed once the market
  // change is over.
  changeMarket(g.market, [&](Market& m) { head = rankTraders(m, [&examined] { ++examined; }); });
  printRepeated(s, ".", examined);
  printLine(s, "");
  printLine(s, "");
  // A head still at 0 means there is no list to walk, so not even the headings are printed.
  if (head != 0) listRankings(g, head);
  // The rebuild rewrote every trader's link, the caller's own included.
  g.trader = readTrader(g.market, g.traderRecord);
  return PromptEntry::commandPrompt;
}
