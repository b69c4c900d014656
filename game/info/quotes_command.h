#pragma once
// Rows of the current quotes listing.

#include "game/dialogue/screen_pieces.h"
#include "market/records.h"

Pieces quotesHeaderLine();
Pieces quotesDashLine();
// One company: symbol, high, low, last, change since `yesterdayPrice` (or NC), shares, name.
Pieces quoteRow(const CompanyRecord& company, float yesterdayPrice);
