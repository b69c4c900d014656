#pragma once
// QXPMSG.dat (broker messages) and the line files QXSMSG.dat and QXNEWS.dat.

#include "market/records.h"

constexpr int kMessageTraderOffset = 0;  // int16; header: highestRecord
constexpr int kMessageUnreadOffset = 2;  // int16
constexpr int kMessageTextOffset = 4;    // text(74)
static_assert(kMessageTextOffset + kMessageTextLength == kBrokerMessageRecordLength);

constexpr int kLineFileCountOffset = 0;  // int16 in record 1, then blanks
constexpr int kLineFileHeaderBlanksOffset = 2;
static_assert(kLineTextLength == kLogLineRecordLength);
