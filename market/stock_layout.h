#pragma once
// QXSTOCKS.dat: one 320-byte layout for the market header (record 1), the
// market index (record 2) and the companies (records 3 ...).

#include "market/records.h"

constexpr int kStockNameOffset = 0;            // text(32)
constexpr int kStockSharesOffset = 32;         // single; header: startYear
constexpr int kStockHighOffset = 36;           // single; header: startDay
constexpr int kStockLowOffset = 40;            // single; header: lastMarketDay
constexpr int kStockPriceOffset = 44;          // single; header: currentSlot
constexpr int kStockTrendOffset = 48;          // int16; header: companyCount
constexpr int kStockDaysSinceNewsOffset = 50;  // int16; header: sysopLogSwitch
constexpr int kStockWord52Offset = 52;         // int16; index: primeRateStep
constexpr int kStockHistoryOffset = 58;        // 60 singles, slot i at 54 + 4 * i

constexpr int kHeaderStartYearOffset = kStockSharesOffset;
constexpr int kHeaderStartDayOffset = kStockHighOffset;
constexpr int kHeaderLastMarketDayOffset = kStockLowOffset;
constexpr int kHeaderCurrentSlotOffset = kStockPriceOffset;
constexpr int kHeaderCompanyCountOffset = kStockTrendOffset;
constexpr int kHeaderSysopLogSwitchOffset = kStockDaysSinceNewsOffset;
constexpr int kIndexPrimeRateStepOffset = kStockWord52Offset;

constexpr int historySlotOffset(int slot) { return 54 + 4 * slot; }

static_assert(historySlotOffset(1) == kStockHistoryOffset);
static_assert(historySlotOffset(kHistorySlots) == 294);
static_assert(historySlotOffset(kHistorySlots) + 4 <= kStockRecordLength);
