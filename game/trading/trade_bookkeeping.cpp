#include "game/trading/trade_bookkeeping.h"

#include "door/number_text.h"
#include "door/terminal.h"
#include "game/trading/stock_dialogue.h"
#include "market/market_transaction.h"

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

// The commission and credit lines of a sale or short sale.
void printCredit(GameState& g, int n, float price) {
  DoorSession& s = g.session;
  float shares = static_cast<float>(n);
  printPart(s, "share and paid $ ");
  printPart(s, formatFixed2(kCommissionRate * shares * price, 0), 5);
  printLine(s, " in commission costs.");
  printPart(s, "Total credit from this transaction: $ ");
  printLine(s, formatFixed2(kSaleFactor * shares * price, 0), 2);
  printLine(s, "");
}

// The caller's record as the files hold it now, with a trade's cash and commission.
void chargeTrader(GameState& g, MarketFiles& m, float cash, float commission) {
  TraderRecord t = readTrader(m, g.traderRecord);
  t.cash += cash;
  t.netWorth -= commission;
  writeTrader(m, g.traderRecord, t);
}

// The company's share total as the files hold it now, moved by `shares`.
void moveSharesOutstanding(MarketFiles& m, int companyRecord, float shares) {
  CompanyRecord current = readCompany(m, companyRecord);
  current.sharesOutstanding += shares;
  writeCompany(m, companyRecord, current);
}

// Writes `p` into a free record, or a new one at the end of the file.
void writeNewPosition(MarketFiles& m, const SharePosition& p) {
  int record = takeRecord(m.owners, m.ownerHighest);
  writePosition(m, record, p);
}

// After a committed trade: the caller's record and the company as they now are.
void afterTrade(GameState& g, int companyRecord, CompanyRecord& company) {
  g.trader = readTrader(g.market, g.traderRecord);
  company = readCompany(g.market, companyRecord);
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
  changeMarket(g.market, [&](MarketFiles& m) {
    chargeTrader(g, m, -kPurchaseFactor * shares * price, kCommissionRate * shares * price);
    moveSharesOutstanding(m, companyRecord, shares);
    int target = intoPosition;
    if (target != 0) {
      // The covered short, unless another call of the same trader changed it meanwhile.
      const SharePosition held = readPosition(m, target);
      if (held.trader != g.traderRecord || held.company != companyRecord) target = 0;
    }
    if (target == 0) target = purchaseTarget(readPositionTable(m), g.traderRecord, companyRecord, n);
    if (target != 0) {
      writePosition(m, target, withPurchase(readPosition(m, target), n, price));
    } else {
      writeNewPosition(m, newPosition(g.traderRecord, companyRecord, n, g.today, price));
    }
  });
  const CompanyRecord shown = company;
  afterTrade(g, companyRecord, company);
  printTradeLine(s, "You bought", n, shown, " at $");
  printPart(s, "share and paid $");
  printPart(s, formatFixed2(kCommissionRate * shares * price, 0), 5);
  printLine(s, " in commission costs.");
  printPart(s, "Total cost of this transaction: $");
  printLine(s, formatFixed2(kPurchaseFactor * shares * price, 0), 2);
  printLine(s, "");
}

void recordSale(GameState& g, int companyRecord, const CompanyRecord& company, int position, int n) {
  const float shares = static_cast<float>(n);
  const float price = company.price;
  changeMarket(g.market, [&](MarketFiles& m) {
    chargeTrader(g, m, kSaleFactor * shares * price, kCommissionRate * shares * price);
    moveSharesOutstanding(m, companyRecord, -shares);
    writePosition(m, position, withSale(readPosition(m, position), n));
  });
  g.trader = readTrader(g.market, g.traderRecord);
  printTradeLine(g.session, "You sold", n, company, " at $ ");
  printCredit(g, n, price);
}

void recordShortSale(GameState& g, int companyRecord, CompanyRecord& company, int n) {
  const float shares = static_cast<float>(n);
  const float price = company.price;
  changeMarket(g.market, [&](MarketFiles& m) {
    chargeTrader(g, m, kSaleFactor * shares * price, kCommissionRate * shares * price);
    moveSharesOutstanding(m, companyRecord, -shares);
    int target = shortSaleTarget(readPositionTable(m), g.traderRecord, companyRecord, n);
    if (target != 0) {
      writePosition(m, target, withShortSale(readPosition(m, target), n, price));
    } else {
      writeNewPosition(m, newPosition(g.traderRecord, companyRecord, -n, g.today, price));
    }
  });
  const CompanyRecord shown = company;
  afterTrade(g, companyRecord, company);
  printTradeLine(g.session, "You sold", n, shown, " short at $ ");
  printCredit(g, n, price);
}
