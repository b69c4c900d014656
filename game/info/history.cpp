/*
 * Prints a 60-slot price ring as a paged 59-row table of daily changes or as a 15-row bar chart,
 * and runs the analysis, chart and market statistics commands built on them. Both listings start
 * at the market header's currentSlot and walk backwards with previousSlot, so row 1 is today and
 * slot 1 leads on to slot 60. The row builders return coloured pieces and print nothing;
 * showHistoryTable and chartCommand send them to the session. A chart needs its scale worked out
 * before its first row, because all its rows share it.
 */
#include "game/info/history.h"

#include <algorithm>
#include <cmath>

#include "door/colours.h"
#include "door/number_text.h"
#include "door/terminal.h"
#include "game/dialogue/company_choice.h"
#include "game/dialogue/paging.h"
#include "game/dialogue/quote_block.h"
#include "game/info/price_ring.h"
#include "market/market.h"

std::string historyRowLabel(int row) {
  if (row == 1) return "   Today's Quote";
  // Row 1's fixed label is 16 characters long as well, so the value column lines up in every row.
  return rightAligned("      " + numberText(static_cast<float>(row)) + " days ago", 16);
}

Pieces historyHeaderLine(const std::string& columnName) {
  return {{"   Date Of Quote      " + columnName + "      Change", kDoorMagenta}};
}

Pieces historyDashLine(int columnWidth) {
  return {{"   -------------     " + std::string(columnWidth, '-') + "     ------", kDoorGrey}};
}

Pieces historyRow(int row, float value, float change, int columnWidth) {
  Pieces pieces{{historyRowLabel(row), kDoorGrey}, {"     " + formatFixed2(value, columnWidth), kDoorGrey}};
  if (change != 0)
    pieces.push_back({"     " + formatFixed3(change, 100 + 6), kDoorGrey});
  else
    pieces.push_back({"         NC", kDoorGrey});
  return pieces;
}

namespace {
constexpr int kHistoryRows = 59;  // the 60th value only serves as the day before row 59
constexpr int kFirstCount = 8;    // the quote block and two headers are already on the page

void printHeaders(GameState& g, const std::string& columnName, int columnWidth) {
  printPieces(g.session, historyHeaderLine(columnName));
  printPieces(g.session, historyDashLine(columnWidth));
}
}  // namespace

bool showHistoryTable(GameState& g, const PriceHistory& history, const std::string& columnName,
                      int columnWidth) {
  printHeaders(g, columnName, columnWidth);
  PageCounter counter{kFirstCount, 23, 4};
  int slot = static_cast<int>(g.market.header.currentSlot);
  for (int row = 1; row <= kHistoryRows; ++row) {
    // The change is taken against the next older slot. With currentSlot 10, row 10 compares slot 1
    // with slot 60, and row 59 compares slot 12 with slot 11, the oldest; a 60th row would compare
    // against today's price.
    int before = previousSlot(slot);
    float value = slotValue(history, slot);
    float change = value - slotValue(history, before);
    slot = before;
    printPieces(g.session, historyRow(row, value, change, columnWidth));
    // countLine stands first so that it counts every row, even after a nonstop answer has switched
    // the pauses off.
    if (counter.countLine() && !nonstopAnswered(g)) {
      if (pauseListing(g)) return false;
      counter.restart();
      printHeaders(g, columnName, columnWidth);
    }
  }
  return true;
}

ChartScale chartScale(const PriceHistory& history, int currentSlot) {
  ChartScale scale;
  int slot = currentSlot;
  // Starting from a real price, not from 0, keeps the minimum from sticking at zero.
  scale.low = scale.high = slotValue(history, slot);
  for (int back = 1; back <= kChartRows; ++back) {
    slot = previousSlot(slot);
    scale.high = std::max(scale.high, slotValue(history, slot));
    scale.low = std::min(scale.low, slotValue(history, slot));
  }
  // The margin keeps the range at 1 or more, even when all prices are equal. Prices from 10 to 14
  // give low 9.5, high 14.5 and step 0.125, so the bars run from 4 to 36 characters.
  scale.low = scale.low - 0.5f;
  scale.high = scale.high + 0.5f;
  float range = scale.high - scale.low;
  scale.step = 0.125f;
  // The limits rise and the last one passed wins: a range of 20 sets 0.25 first, then 0.5.
  if (range > 7.5f) scale.step = 0.25f;
  if (range > 15) scale.step = 0.5f;
  if (range > 30) scale.step = 1;
  return scale;
}

int chartBarLength(float value, const ChartScale& scale) {
  float steps = (value - scale.low) / scale.step;
  return static_cast<int>(std::floor(steps));
}

char chartShade(int row) {
  // The shade counter starts at 2 and moves on before every row: 3, 1, 2, 3, ...
  int counter = (row + 1) % 3 + 1;
  return static_cast<char>(175 + counter);
}

std::string chartRowLabel(int row) {
  if (row == 1) return "   Today's Quote  ";
  return rightAligned("      " + numberText(static_cast<float>(row)) + " days ago  ", 18);
}

Pieces chartRow(int row, float value, const ChartScale& scale) {
  // A value below the scale's low end would give a negative length, which std::string would take
  // as a huge count.
  int length = std::max(0, chartBarLength(value, scale));
  return {{chartRowLabel(row), kDoorGrey},
          {std::string(length, chartShade(row)) + " ", kDoorGreen},
          {formatFixed2(value, 0), kDoorCyan}};
}

PromptEntry analysisCommand(GameState& g) {
  while (int record = chooseCompany(g, "] of stock to analyze [")) {
    CompanyRecord company = readCompany(g.market, record);
    showQuote(g, company);
    // An N at a page prompt skips the empty line and leads back to the company question, not out
    // of the command.
    if (showHistoryTable(g, company.history, "Last", 6)) printLine(g.session, "");
  }
  return PromptEntry::commandPrompt;
}

PromptEntry chartCommand(GameState& g) {
  DoorSession& s = g.session;
  while (int record = chooseCompany(g, "] of stock to chart [")) {
    CompanyRecord company = readCompany(g.market, record);
    showQuote(g, company);
    printLine(s, "   Date Of Quote", kDoorMagenta);
    printLine(s, "   -------------");
    int slot = static_cast<int>(g.market.header.currentSlot);
    ChartScale scale = chartScale(company.history, slot);
    for (int row = 1; row <= kChartRows; ++row) {
      printPieces(s, chartRow(row, slotValue(company.history, slot), scale));
      slot = previousSlot(slot);
    }
    printLine(s, "");
  }
  return PromptEntry::commandPrompt;
}

PromptEntry marketStatisticsCommand(GameState& g) {
  DoorSession& s = g.session;
  printLine(s, "Market Statistics:");
  IndexRecord index = readIndexRecord(g.market);
  printPart(s, "   60 Day Hi:");
  printPart(s, numberText(index.high60), kDoorGreen);
  printPart(s, "   60 Day Lo:");
  printLine(s, numberText(index.low60), kDoorYellow);
  const float prime = primeRate(index.primeRateStep);
  printPart(s, "   Prime Rate: ");
  printPart(s, formatFixed2(prime, 5), kDoorRed);
  printPart(s, "   Total Market Value: $ ");
  printLine(s, formatFixed2(index.totalMarketValue, 0), index.totalMarketValue != 0 ? kDoorCyan : kDoorBlue);
  printLine(s, "");
  // The result is dropped because an N and a full listing both lead back to the command prompt.
  showHistoryTable(g, index.history, "Close", 7);
  return PromptEntry::commandPrompt;
}
