/*
 * Builds the header lines and the company rows of the quotes listing as coloured pieces; the
 * caller supplies yesterday's price and does the printing.
 */
#include "door/number_text.h"
#include "game/info/quotes_command.h"

Pieces quotesHeaderLine() {
  return {{"Sym    High      Lo      Last    Change   ShsOut   Company Name", 5}};
}

Pieces quotesDashLine() {
  return {{"---   ------   ------   ------   ------   ------   ------------", 0}};
}

Pieces quoteRow(const CompanyRecord& company, float yesterdayPrice) {
  Pieces row{{company.symbol(), 3}, {"   ", 0}, {formatFixed2(company.high60, 6), 2},
             {"   ", 0},          {formatFixed2(company.low60, 6), 4}, {"   ", 0},
             {formatFixed2(company.price, 6), 7}};
  float change = company.price - yesterdayPrice;
  // An unchanged price gives a difference of exactly 0 and shows NC.
  if (change != 0)
    row.push_back({"   " + formatFixed3(change, 100 + 6), 0});
  else
    row.push_back({"       NC", 0});
  row.push_back({"  ", 0});
  // A company with no shares outstanding keeps its column and differs only in colour.
  row.push_back({formatWhole(company.sharesOutstanding, 6), company.sharesOutstanding != 0 ? 3 : 1});
  row.push_back({"    " + company.displayName(), 0});
  return row;
}
