#include "game/trading/trade_bookkeeping.h"

#include "door/number_text.h"
#include "door/terminal.h"

namespace {

// A price as the confirmations show it: the number text without its leading blank.
std::string priceText(float price) {
  std::string text = numberText(price);
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

// "You bought"/"You sold" n " shares of " XYZ, `how` ($ price), " per".
void printTradeLine(DoorSession& s, const std::string& verb, int n, const CompanyRecord& company,
                    const std::string& how) {
  printPart(s, verb);
  printPart(s, numberText(static_cast<float>(n)), 4);
  printPart(s, " shares of ");
  printPart(s, company.symbol(), 3);
  printPart(s, how);
  printPart(s, priceText(company.price), 7);
  printLine(s, " per");
}

// The commission and credit lines of a sale or short sale, and the trader's
// cash and net worth after it.
void creditSale(GameState& g, int n, float price) {
  DoorSession& s = g.session;
  float shares = static_cast<float>(n);
  printPart(s, "share and paid $ ");
  printPart(s, formatFixed2(kCommissionRate * shares * price, 0), 5);
  printLine(s, " in commission costs.");
  printPart(s, "Total credit from this transaction: $ ");
  printLine(s, formatFixed2(kSaleFactor * shares * price, 0), 2);
  printLine(s, "");
  g.trader.cash += kSaleFactor * shares * price;
  g.trader.netWorth -= kCommissionRate * shares * price;
  writeTrader(g.market, g.traderRecord, g.trader);
}

// Writes `p` into a free record, or a new one at the end of the file.
void writeNewPosition(GameState& g, const SharePosition& p) {
  int record = takeRecord(g.market.owners, g.market.ownerHighest);
  writePosition(g.market, record, p);
}

}  // namespace

PositionTable readPositionTable(const MarketFiles& m) {
  PositionTable t(2);
  for (int record = 2; record <= m.ownerHighest; ++record) t.push_back(readPosition(m, record));
  return t;
}

void recordPurchase(GameState& g, int companyRecord, CompanyRecord& company, int n, int intoPosition) {
  DoorSession& s = g.session;
  float shares = static_cast<float>(n);
  float price = company.price;
  printTradeLine(s, "You bought", n, company, " at $");
  printPart(s, "share and paid $");
  printPart(s, formatFixed2(kCommissionRate * shares * price, 0), 5);
  printLine(s, " in commission costs.");
  printPart(s, "Total cost of this transaction: $");
  printLine(s, formatFixed2(kPurchaseFactor * shares * price, 0), 2);
  printLine(s, "");

  g.trader.cash -= kPurchaseFactor * shares * price;
  g.trader.netWorth -= kCommissionRate * shares * price;
  writeTrader(g.market, g.traderRecord, g.trader);

  company.sharesOutstanding += shares;
  writeCompany(g.market, companyRecord, company);

  int target = intoPosition;
  if (target == 0) target = purchaseTarget(readPositionTable(g.market), g.traderRecord, companyRecord, n);
  if (target != 0) {
    writePosition(g.market, target, withPurchase(readPosition(g.market, target), n, price));
  } else {
    writeNewPosition(g, newPosition(g.traderRecord, companyRecord, n, g.today, price));
  }
}

void recordSale(GameState& g, int companyRecord, const CompanyRecord& company, int position, int n) {
  printTradeLine(g.session, "You sold", n, company, " at $ ");
  creditSale(g, n, company.price);

  CompanyRecord current = readCompany(g.market, companyRecord);
  current.sharesOutstanding -= static_cast<float>(n);
  writeCompany(g.market, companyRecord, current);

  writePosition(g.market, position, withSale(readPosition(g.market, position), n));
}

void recordShortSale(GameState& g, int companyRecord, CompanyRecord& company, int n) {
  float price = company.price;
  printTradeLine(g.session, "You sold", n, company, " short at $ ");
  creditSale(g, n, price);

  company.sharesOutstanding -= static_cast<float>(n);
  writeCompany(g.market, companyRecord, company);

  int target = shortSaleTarget(readPositionTable(g.market), g.traderRecord, companyRecord, n);
  if (target != 0) {
    writePosition(g.market, target, withShortSale(readPosition(g.market, target), n, price));
  } else {
    writeNewPosition(g, newPosition(g.traderRecord, companyRecord, -n, g.today, price));
  }
}
