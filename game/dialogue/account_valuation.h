#pragma once
// The account at current prices, and the money summary that heads the buy,
// short-sale and option-buying dialogues.

#include "game/dialogue/game_state.h"
#include "platform/clock.h"

struct AccountValuation {
  float shortLiabilities = 0;
  float longValue = 0;
  float optionValue = 0;
  float currentWorth = 0;
  float buyingPower = 0;
  float marginCredit = 0;
  ClockReading valuedAt{};  // the moment the options were priced for
};

// Values the current trader's account and prints the money summary.
AccountValuation valueAccount(GameState& g);

// The pieces of valueAccount.
// Sums the positions and option holdings of trader record `trader` at current
// prices (options priced for `today`) and completes the valuation for `cash`.
AccountValuation valueHoldings(const Market& m, int trader, float cash, const ClockReading& today);
// Worth, buying power (never below 0) and margin credit from the three sums.
void completeValuation(AccountValuation& v, float cash);
// "   You Have $..." and the lines after it, ending in an empty line.
void printMoneySummary(DoorSession& s, const AccountValuation& v, float cash);
