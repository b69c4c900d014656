#pragma once
// The 60-day price ring of the company and index records.

#include "market/records.h"

// The slot before `slot` (1 ... 60); the slot before 1 is 60.
inline int previousSlot(int slot) { return slot <= 1 ? kHistorySlots : slot - 1; }
inline float slotValue(const PriceHistory& history, int slot) { return history[slot - 1]; }
