#include "game/trading/trade_bookkeeping.h"

#include "game/dialogue/trade_confirmation.h"

namespace {

const TradeWords kPurchaseWords{"You bought", " shares of ", " at $", "share and paid $",
                                "Total cost of this transaction: $", kPurchaseFactor, 1};
const TradeWords kSaleWords{"You sold", " shares of ", " at $ ", "share and paid $ ",
                            "Total credit from this transaction: $ ", kSaleFactor, 1};
const TradeWords kShortSaleWords{"You sold", " shares of ", " short at $ ", "share and paid $ ",
                                 "Total credit from this transaction: $ ", kSaleFactor, 1};

// The trader's cash and net worth after a sale or short sale.
void creditSale(GameState& g, int n, float price) {
  float shares = static_cast<float>(n);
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
  float shares = static_cast<float>(n);
  float price = company.price;
  printTradeConfirmation(g.session, kPurchaseWords, company.symbol(), n, price);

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
  printTradeConfirmation(g.session, kSaleWords, company.symbol(), n, company.price);
  creditSale(g, n, company.price);

  CompanyRecord current = readCompany(g.market, companyRecord);
  current.sharesOutstanding -= static_cast<float>(n);
  writeCompany(g.market, companyRecord, current);

  writePosition(g.market, position, withSale(readPosition(g.market, position), n));
}

void recordShortSale(GameState& g, int companyRecord, CompanyRecord& company, int n) {
  float price = company.price;
  printTradeConfirmation(g.session, kShortSaleWords, company.symbol(), n, price);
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
