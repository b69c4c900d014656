#pragma once
// QXOWNERS.dat (share positions) and QXOPTION.dat (option holdings); record 1
// of each is a count header laid over the same fields.

#include "market/records.h"

constexpr int kOwnerTraderOffset = 0;      // int16; header: highestRecord
constexpr int kOwnerCompanyOffset = 2;     // int16
constexpr int kOwnerSharesOffset = 4;      // int16
constexpr int kOwnerTradeDayOffset = 6;    // int16
constexpr int kOwnerAveragePriceOffset = 8;  // single
static_assert(kOwnerAveragePriceOffset + 4 == kOwnerRecordLength);

constexpr int kOptionTraderOffset = 0;       // int16; header: highestRecord
constexpr int kOptionCompanyOffset = 2;      // int16
constexpr int kOptionQuantityOffset = 4;     // int16
constexpr int kOptionExpiryMonthOffset = 6;  // int16
constexpr int kOptionStrikeOffset = 8;       // int16
constexpr int kOptionKindOffset = 10;        // text(2)
constexpr int kOptionKindLength = 2;
constexpr int kOptionPremiumOffset = 12;     // single
static_assert(kOptionKindOffset + kOptionKindLength == kOptionPremiumOffset);
static_assert(kOptionPremiumOffset + 4 == kOptionRecordLength);
