#pragma once
// The market as maintenance goes through it: every record decoded at once
// (its steps visit them all), and checked for what those steps rely on.

#include "market/market.h"

// Decodes every record of `m`, its files just read. Throws Failure of the
// kind damaged for a file too short for the records its counts promise, or
// holding values no program writes; nothing has been written then.
void decodeMarketForMaintenance(Market& m);
