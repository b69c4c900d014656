/*
 * Builds the text pieces of the quote history table, its two header lines and its rows, without
 * printing them or reading any prices.
 */
#include "door/number_text.h"
#include "game/info/history_table.h"

std::string historyRowLabel(int row) {
  if (row == 1) return "   Today's Quote";
  return rightAligned("      " + numberText(static_cast<float>(row)) + " days ago", 16);
}

Pieces historyHeaderLine(const std::string& columnName) {
  return {{"   Date Of Quote      " + columnName + "      Change", 5}};
}

Pieces historyDashLine(int columnWidth) {
  return {{"   -------------     " + std::string(columnWidth, '-') + "     ------", 0}};
}

Pieces historyRow(int row, float value, float change, int columnWidth) {
  Pieces pieces{{historyRowLabel(row), 0}, {"     " + formatFixed2(value, columnWidth), 0}};
  // Two equal prices subtract to exactly 0, so the test needs no tolerance.
  if (change != 0)
    pieces.push_back({"     " + formatFixed3(change, 100 + 6), 0});
  else
    pieces.push_back({"         NC", 0});
  return pieces;
}
