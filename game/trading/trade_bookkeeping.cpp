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
void chargeTrader(GameState& g, Market& m, float cash, float commission) {
  TraderRecord t = readTrader(m, g.traderRecord);
  t.cash += cash;
  t.netWorth -= commission;
  writeTrader(m, g.traderRecord, t);
}

// The company's share total as the files hold it now, moved by `shares`.
void moveSharesOutstanding(Market& m, int companyRecord, float shares) {
  CompanyRecord current = readCompany(m, companyRecord);
  current.sharesOutstanding += shares;
  writeCompany(m, companyRecord, current);
}

// Writes `p` into a free record, or a new one at the end of the file.
void writeNewPosition(Market& m, const SharePosition& p) {
  int record = takePositionRecord(m);
  writePosition(m, record, p);
}

// After a committed trade: the caller's record and the company as they now are.
void afterTrade(GameState& g, int companyRecord, CompanyRecord& company) {
  g.trader = readTrader(g.market, g.traderRecord);
  company = readCompany(g.market, companyRecord);
}

}  // namespace

PositionTable readPositionTable(const Market& m, int trader) {
  PositionTable t;
  for (int record : traderPositionRecords(m, trader)) t.push_back({record, readPosition(m, record)});
  return t;
}

// Each trade is one transaction on the records as they are now, committed
// before its confirmation is shown.

namespace {

// The purchase's writes: trader, company, then the position `intoPosition`
// (0: the first of this trader and company that stays below 32001 shares).
void writePurchase(GameState& g, Market& m, int companyRecord, int n, float price, int intoPosition) {
  const float shares = static_cast<float>(n);
  chargeTrader(g, m, -kPurchaseFactor * shares * price, kCommissionRate * shares * price);
  moveSharesOutstanding(m, companyRecord, shares);
  int target = intoPosition;
  if (target == 0) target = purchaseTarget(readPositionTable(m, g.traderRecord), g.traderRecord, companyRecord, n);
  if (target != 0) {
    writePosition(m, target, withPurchase(readPosition(m, target), n, price));
  } else {
    writeNewPosition(m, newPosition(g.traderRecord, companyRecord, n, g.today, price));
  }
}

// The quote, then whether n shares still fit `powerShare` of the buying power.
TradeCheck checkPurchase(const GameState& g, const Market& m, int companyRecord, const CompanyRecord& company,
                         int n, const AccountValuation& shown, float powerShare) {
  TradeCheck check = checkQuote(m, companyRecord, company);
  if (check != TradeCheck::unchanged) return check;
  const float power = valueAgain(m, g.traderRecord, shown).buyingPower;
  if (affordableShares(company.price, power / powerShare) < n) return TradeCheck::buyingPowerMoved;
  return TradeCheck::unchanged;
}

// After a trade refused: the alert, and the market as it is now for the dialogue.
TradeCheck refused(GameState& g, TradeCheck check, const std::string& symbol) {
  readMarketAfresh(g);
  printTradeRefused(g.session, check, symbol);
  return check;
}

}  // namespace

TradeCheck recordPurchase(GameState& g, int companyRecord, CompanyRecord& company, int n,
                          const AccountValuation& shown) {
  const float price = company.price;
  const std::string symbol = company.symbol();
  TradeCheck check = TradeCheck::unchanged;
  changeMarket(g.market, [&](Market& m) {
    check = checkPurchase(g, m, companyRecord, company, n, shown, 1);
    if (check == TradeCheck::unchanged) writePurchase(g, m, companyRecord, n, price, 0);
  });
  if (check != TradeCheck::unchanged) return refused(g, check, symbol);
  afterTrade(g, companyRecord, company);
  printTradeConfirmation(g.session, kPurchaseWords, symbol, n, price);
  return check;
}

TradeCheck recordCover(GameState& g, int companyRecord, CompanyRecord& company, int n, int shortRecord) {
  const float price = company.price;
  const std::string symbol = company.symbol();
  TradeCheck check = TradeCheck::unchanged;
  changeMarket(g.market, [&](Market& m) {
    check = checkQuote(m, companyRecord, company);
    // Covered meanwhile, in part or whole, by the same trader on another line.
    const SharePosition held = readPosition(m, shortRecord);
    if (check == TradeCheck::unchanged &&
        (held.trader != g.traderRecord || held.company != companyRecord || held.shares > -n)) {
      check = TradeCheck::holdingMoved;
    }
    if (check == TradeCheck::unchanged) writePurchase(g, m, companyRecord, n, price, shortRecord);
  });
  if (check != TradeCheck::unchanged) return refused(g, check, symbol);
  afterTrade(g, companyRecord, company);
  printTradeConfirmation(g.session, kPurchaseWords, symbol, n, price);
  return check;
}

TradeCheck recordSale(GameState& g, int companyRecord, const CompanyRecord& company, int position, int n) {
  const float shares = static_cast<float>(n);
  const float price = company.price;
  TradeCheck check = TradeCheck::unchanged;
  changeMarket(g.market, [&](Market& m) {
    // The same trader on another line may have sold these shares since they were counted.
    const SharePosition held = readPosition(m, position);
    if (held.trader != g.traderRecord || held.company != companyRecord || held.shares < n) {
      check = TradeCheck::holdingMoved;
      return;
    }
    check = checkQuote(m, companyRecord, company);
    if (check != TradeCheck::unchanged) return;
    chargeTrader(g, m, kSaleFactor * shares * price, kCommissionRate * shares * price);
    moveSharesOutstanding(m, companyRecord, -shares);
    writePosition(m, position, withSale(held, n));
  });
  if (check == TradeCheck::holdingMoved) {
    readMarketAfresh(g);
    printErrorLine(g.session, "You do not have that many to sell!");
    return check;
  }
  if (check != TradeCheck::unchanged) return refused(g, check, company.symbol());
  g.trader = readTrader(g.market, g.traderRecord);
  printTradeConfirmation(g.session, kSaleWords, company.symbol(), n, price);
  return check;
}

TradeCheck recordShortSale(GameState& g, int companyRecord, CompanyRecord& company, int n,
                           const AccountValuation& shown, float powerShare) {
  const float shares = static_cast<float>(n);
  const float price = company.price;
  const std::string symbol = company.symbol();
  TradeCheck check = TradeCheck::unchanged;
  changeMarket(g.market, [&](Market& m) {
    check = checkPurchase(g, m, companyRecord, company, n, shown, powerShare);
    if (check != TradeCheck::unchanged) return;
    chargeTrader(g, m, kSaleFactor * shares * price, kCommissionRate * shares * price);
    moveSharesOutstanding(m, companyRecord, -shares);
    int target = shortSaleTarget(readPositionTable(m, g.traderRecord), g.traderRecord, companyRecord, n);
    if (target != 0) {
      writePosition(m, target, withShortSale(readPosition(m, target), n, price));
    } else {
      writeNewPosition(m, newPosition(g.traderRecord, companyRecord, -n, g.today, price));
    }
  });
  if (check != TradeCheck::unchanged) return refused(g, check, symbol);
  afterTrade(g, companyRecord, company);
  printTradeConfirmation(g.session, kShortSaleWords, symbol, n, price);
  return check;
}
