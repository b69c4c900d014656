#pragma once
// What the game door keeps for the whole call besides the door's session.

#include <optional>

#include "door/door_session.h"
#include "market/market.h"
#include "market/market_lock.h"
#include "market/records.h"

struct GameState {
  DoorSession& session;
  Market market;
  int today = 0;              // DayNumber computed once at log-on
  int traderRecord = 0;       // the caller's record in QXTRADER.dat
  TraderRecord trader;        // the caller's record as last read; each trade changes it in the files
  std::optional<MarketLock> marketLock;  // the call in progress, shared with the other calls
};

// The two entries of the command prompt a command returns to.
enum class PromptEntry { commandPrompt, commandPromptAfterBlank };
