#pragma once
// The editor's hold on the market: the lock the door handed over across the
// exec of its E command, or one of its own when started at the shell.

#include <optional>

#include "market/market_lock.h"

// The market lock this process already holds through a descriptor inherited
// from the door (the call's); else a call's place taken now; nothing when maintenance
// or setup has the market or waits for it.
std::optional<MarketLock> takeEditorMarketLock();
