#pragma once
// The pieces of a trading day's price move (advanceMarketDay is in maint_run.h).

#include "market/records.h"
#include "platform/random.h"

// The push of a momentum counter: 0 for 0, else (floor(randomInt(10|t|) / 5) + 1) * sign(t).
int momentumPush(int trend, const RandomDraw& draw);
// Half the sum of the pushes, rounded towards minus infinity.
int priceDrift(int companyPush, int marketPush);
// Tomorrow's price from `price`: a whole number of eighths between -step and
// +step around it plus the drift, drawn again until it is at least 1.00.
float drawNewPrice(float price, int companyTrend, int marketTrend, const RandomDraw& draw);
// The trend after a day: one step towards 0, then -1 on a new high, +1 on a new low.
int decayedTrend(int trend, bool newHigh, bool newLow);
// The ring slot after `slot` (60 is followed by 1).
int nextSlot(int slot);
