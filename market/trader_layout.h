#pragma once
// QXTRADER.dat: the file header (record 1) and the traders (records 2 ...).

#include "market/records.h"

constexpr int kTraderNameOffset = 0;          // text(25)
constexpr int kTraderLastOnDayOffset = 25;    // int16; header: highestRecord
constexpr int kTraderCashOffset = 27;         // single; header: startingCash
constexpr int kTraderNetWorthOffset = 31;     // single; header: inactiveDays
constexpr int kTraderReturnRateOffset = 35;   // single
constexpr int kTraderJoinedDayOffset = 39;    // int16
constexpr int kTraderMarginCallsOffset = 41;  // int16
constexpr int kTraderNextRankedOffset = 43;   // int16

constexpr int kTraderHeaderHighestOffset = kTraderLastOnDayOffset;
constexpr int kTraderHeaderStartingCashOffset = kTraderCashOffset;
constexpr int kTraderHeaderInactiveDaysOffset = kTraderNetWorthOffset;

static_assert(kTraderNameOffset + kTraderNameLength == kTraderLastOnDayOffset);
static_assert(kTraderNextRankedOffset + 2 <= kTraderRecordLength);
