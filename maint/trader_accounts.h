#pragma once
// The arithmetic of the nightly account step (updateTraderAccounts is in maint_run.h).

#include "market/market.h"
#include "maint/maint_run.h"
#include "platform/clock.h"

// One day of interest on 365 days: prime - 2 on a positive balance, prime + 2 on a debit.
float chargeInterest(float cash, float primeRatePercent);
// Cash plus shares and options at current prices, without commission.
float accountWorth(Market& market, int trader, const ClockReading& today);
// The annualised percentage gain on the starting cash over `days`; 0 when days <= 0.
float annualReturnRate(float worth, int days);
// Steps after the interest for trader record r: valuation, margin call or
// forced sales, net worth, rate of return, and the record written.
void settleAccount(MaintRun& run, int r);
