#pragma once
// The editor's hold on the market: the lock the door handed over across the
// exec of its E command, or one of its own when started at the shell.

#include <optional>

#include "market/market_lock.h"

// The market lock this process already holds through a descriptor inherited
// from the door; else the lock taken now; nothing when another program has the market.
std::optional<MarketLock> takeEditorMarketLock();
