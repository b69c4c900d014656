#include "game/trading/trade_bookkeeping.h"

#include "door/terminal.h"
#include "game/dialogue/trade_confirmation.h"
#include "market/market_transaction.h"

namespace {

const TradeWords kPurchaseWords{"You bought", " shares of ", " at $", "share and paid $",
                                "Total cost of this transaction: $", kPurchaseFactor, 1};
const TradeWords kSaleWords{"You sold", " shares of ", " at $ ", "share and paid $ ",
                            "Total credit from this transaction: $ ", kSaleFactor, 1};
const TradeWords kShortSaleWords{"You sold", " shares of ", " short at $ ", "share and paid $ ",
                                 "Total credit from this transaction: $ ", kSaleFactor, 1};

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

// Each trade is one transaction on the records as they are now, committed
// before its confirmation is shown.
void recordPurchase(GameState& g, int companyRecord, CompanyRecord& company, int n, int intoPosition) {
  float shares = static_cast<float>(n);
  float price = company.price;
  const std::string symbol = company.symbol();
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
  afterTrade(g, companyRecord, company);
  printTradeConfirmation(g.session, kPurchaseWords, symbol, n, price);
}

void recordSale(GameState& g, int companyRecord, const CompanyRecord& company, int position, int n) {
  const float shares = static_cast<float>(n);
  const float price = company.price;
  bool stillHeld = true;
  changeMarket(g.market, [&](MarketFiles& m) {
    // The same trader on another line may have sold these shares since they were counted.
    const SharePosition held = readPosition(m, position);
    stillHeld = held.trader == g.traderRecord && held.company == companyRecord && held.shares >= n;
    if (!stillHeld) return;
    chargeTrader(g, m, kSaleFactor * shares * price, kCommissionRate * shares * price);
    moveSharesOutstanding(m, companyRecord, -shares);
    writePosition(m, position, withSale(held, n));
  });
  g.trader = readTrader(g.market, g.traderRecord);
  if (!stillHeld) {
    printErrorLine(g.session, "You do not have that many to sell!");
    return;
  }
  printTradeConfirmation(g.session, kSaleWords, company.symbol(), n, price);
}

void recordShortSale(GameState& g, int companyRecord, CompanyRecord& company, int n) {
  const float shares = static_cast<float>(n);
  const float price = company.price;
  const std::string symbol = company.symbol();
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
  afterTrade(g, companyRecord, company);
  printTradeConfirmation(g.session, kShortSaleWords, symbol, n, price);
}
