#pragma once
// The pieces of a trading day's price move (advanceMarketDay is in maint_run.h).

#include "market/records.h"
#include "platform/random.h"

// The push of a momentum counter: 0 for 0, else (floor(randomInt(10|t|) / 5) + 1) * sign(t).
int momentumPush(int trend, const RandomDraw& draw);
// Half the sum of the pushes, rounded towards minus infinity.
int priceDrift(int companyPush, int marketPush);
// Enough that a sound market never reaches it: a price of 1.00 under a company and
// a market trend of -30 each ends within some 4,000 draws on average. Past it the trends
// are so strong (a damaged or hand-edited file) that the draw could run for ever;
// the price then sits on the bound the draws were pressing it against.
constexpr int kPriceDrawLimit = 100000;
// Tomorrow's price from `price`: a whole number of eighths between -step and
// +step around it plus the drift, drawn again until it keeps the price rule
// (market/price_rule.h: at least 1.00, and no higher than the strikes of its
// options can be stored for); after kPriceDrawLimit draws outside it (trends
// no sound market reaches) it is the bound the last draw passed.
float drawNewPrice(float price, int companyTrend, int marketTrend, const RandomDraw& draw);
// The trend after a day: one step towards 0, then -1 on a new high, +1 on a new low.
int decayedTrend(int trend, bool newHigh, bool newLow);
// The ring slot after `slot` (60 is followed by 1).
int nextSlot(int slot);
