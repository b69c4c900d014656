#pragma once
// What the game door keeps for the whole call besides the door's session.

#include <optional>

#include "door/door_session.h"
#include "market/market_files.h"
#include "market/market_lock.h"
#include "market/records.h"

struct GameState {
  DoorSession& session;
  MarketFiles market;
  int today = 0;              // DayNumber computed once at log-on
  int traderRecord = 0;       // the caller's record in QXTRADER.dat
  TraderRecord trader;        // the caller's record in memory; written back after each trade
  std::optional<MarketLock> marketLock;  // held for the whole call: one program at a time on a market
};

// The two entries of the command prompt a command returns to.
enum class PromptEntry { commandPrompt, commandPromptAfterBlank };
