#include "maint/trader_accounts.h"

#include <algorithm>
#include <cmath>

#include "game/rules/commission.h"
#include "game/rules/game_rules.h"
#include "game/rules/option_pricing.h"
#include "maint/maint_run.h"
#include "market/broker_messages.h"

namespace {

constexpr int kCallsBeforeSale = 5;

// The first of the trader's positions holding shares, or 0.
int firstLongPosition(Market& mk, int r) {
  for (int p : traderPositionRecords(mk, r)) {
    if (mk.position(p).shares > 0) return p;
  }
  return 0;
}

// Sells lots of 100 from position p until worth + cash + proceeds is no longer
// negative or the position is empty; the last lot of an odd-sized position is
// what is left of it, so a sale never turns it short.
void sellToCover(MaintRun& run, int r, int p, float worth) {
  Market& mk = run.market;
  TraderRecord& t = mk.trader(r);
  SharePosition& h = mk.position(p);
  CompanyRecord& co = mk.company(h.company);
  int sold = 0;
  float proceeds = 0;
  while (sold < h.shares && worth + t.cash + proceeds < 0) {
    sold = std::min(sold + kLotSize, static_cast<int>(h.shares));
    proceeds = co.price * static_cast<float>(sold) * kSaleFactor;
  }
  co.sharesOutstanding -= static_cast<float>(sold);
  saveCompany(mk, h.company);
  const int company = h.company;
  h.shares = static_cast<std::int16_t>(h.shares - sold);
  if (h.shares == 0) h.markFree();
  savePosition(mk, p);
  if (run.sendMessage) {
    run.sendMessage(r, forcedSaleText(run.now, sold, mk.company(company).symbol(), mk.company(company).price));
  }
  t.cash += proceeds;
  saveTrader(mk, r);
}

}  // namespace

float chargeInterest(float cash, float primeRatePercent) {
  const float rate = cash > 0 ? primeRatePercent - 2.0f : primeRatePercent + 2.0f;
  return cash + rate * cash / 36500.0f;
}

float accountWorth(Market& mk, int r, const ClockReading& today) {
  float worth = mk.trader(r).cash;
  for (int p : traderPositionRecords(mk, r)) {
    const SharePosition& h = mk.position(p);
    worth += static_cast<float>(h.shares) * mk.company(h.company).price;
  }
  for (int o : traderOptionRecords(mk, r)) {
    const OptionPosition& h = mk.option(o);
    worth += static_cast<float>(h.quantity) * seriesPremium(mk.company(h.company), h, today);
  }
  return worth;
}

float annualReturnRate(float worth, int days) {
  if (days <= 0) return 0;
  // 36500 * the starting cash is exact in single precision: the same bits as the product written out.
  return (worth * 36500.0f - 36500.0f * kStartingCash) / (kStartingCash * static_cast<float>(days));
}

void settleAccount(MaintRun& run, int r) {
  Market& mk = run.market;
  TraderRecord& t = mk.trader(r);
  bool sold = false;
  float worth = 0;
  for (;;) {
    run.show(".");
    worth = accountWorth(mk, r, run.now);
    if (worth + t.cash >= 0) break;
    const int calls = t.marginCalls;
    if (calls > kCallsBeforeSale) {
      const int p = firstLongPosition(mk, r);
      if (p != 0) {
        sellToCover(run, r, p, worth);
        sold = true;
        continue;
      }
      t.marginCalls = static_cast<std::int16_t>(calls);
    } else {
      if (run.sendMessage) run.sendMessage(r, marginCallText(run.now, calls + 1, worth + t.cash));
      t.marginCalls = static_cast<std::int16_t>(calls + 1);
    }
    break;
  }
  t.netWorth = worth;
  t.returnRate = annualReturnRate(worth, run.today - t.joinedDay);
  if (sold) t.marginCalls = 0;
  saveTrader(mk, r);
}

void updateTraderAccounts(MaintRun& run) {
  Market& mk = run.market;
  const float prime = primeRate(mk.index.primeRateStep);
  for (int r = 2; r <= mk.lastTrader(); ++r) {
    TraderRecord& t = mk.trader(r);
    if (t.isFree()) continue;
    t.cash = chargeInterest(t.cash, prime);
    settleAccount(run, r);
  }
}
