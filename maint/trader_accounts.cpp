#include "maint/trader_accounts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/rules/commission.h"
#include "game/rules/game_rules.h"
#include "game/rules/option_pricing.h"
#include "maint/held_records.h"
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

namespace {

float positionWorth(Market& mk, const SharePosition& h) {
  return static_cast<float>(h.shares) * mk.company(h.company).price;
}

float optionWorth(Market& mk, const OptionPosition& h, const ClockReading& today) {
  return static_cast<float>(h.quantity) * seriesPremium(mk.company(h.company), h, today);
}

// accountWorth of every trader (record r at [r]), in one pass over each file
// instead of a look-up per holding into records scattered over megabytes:
// each trader's sum is started and added to in the same order, so it comes
// out to the same bits.
std::vector<float> everyAccountWorth(Market& mk, const ClockReading& today) {
  std::vector<float> worth(static_cast<std::size_t>(mk.lastTrader()) + 1, 0.0f);
  for (int r = 2; r <= mk.lastTrader(); ++r) worth[static_cast<std::size_t>(r)] = mk.trader(r).cash;
  for (const SharePosition& h : mk.positions) {
    if (isHeld(mk, h.trader, h.company)) {
      worth[static_cast<std::size_t>(h.trader)] += positionWorth(mk, h);
    }
  }
  for (const OptionPosition& h : mk.options) {
    if (isHeld(mk, h.trader, h.company)) {
      worth[static_cast<std::size_t>(h.trader)] += optionWorth(mk, h, today);
    }
  }
  return worth;
}

}  // namespace

float accountWorth(Market& mk, int r, const ClockReading& today) {
  float worth = mk.trader(r).cash;
  for (int p : traderPositionRecords(mk, r)) worth += positionWorth(mk, mk.position(p));
  for (int o : traderOptionRecords(mk, r)) worth += optionWorth(mk, mk.option(o), today);
  return worth;
}

float annualReturnRate(float worth, int days) {
  if (days <= 0) return 0;
  // 36500 * the starting cash is exact in single precision: the same bits as the product written out.
  return (worth * 36500.0f - 36500.0f * kStartingCash) / (kStartingCash * static_cast<float>(days));
}

namespace {

// settleAccount with the first valuation already made.
void settleValuedAccount(MaintRun& run, int r, float valued) {
  Market& mk = run.market;
  TraderRecord& t = mk.trader(r);
  bool sold = false;
  float worth = valued;
  for (bool first = true;; first = false) {
    run.show(".");
    if (!first) worth = accountWorth(mk, r, run.now);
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

}  // namespace

void settleAccount(MaintRun& run, int r) { settleValuedAccount(run, r, accountWorth(run.market, r, run.now)); }

void updateTraderAccounts(MaintRun& run) {
  Market& mk = run.market;
  const float prime = primeRate(mk.index.primeRateStep);
  // A trader's interest and settling change no other trader's worth, so all
  // the interest can go first and every account be valued in one pass.
  for (int r = 2; r <= mk.lastTrader(); ++r) {
    TraderRecord& t = mk.trader(r);
    if (!t.isFree()) t.cash = chargeInterest(t.cash, prime);
  }
  const std::vector<float> worth = everyAccountWorth(mk, run.now);
  for (int r = 2; r <= mk.lastTrader(); ++r) {
    if (!mk.trader(r).isFree()) settleValuedAccount(run, r, worth[static_cast<std::size_t>(r)]);
  }
}
