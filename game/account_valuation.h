#pragma once
// The account at current prices, and the financial status screen.

#include "game/game_state.h"

struct AccountValuation {
  float shortLiabilities = 0;
  float longValue = 0;
  float optionValue = 0;
  float currentWorth = 0;
  float buyingPower = 0;
  float marginCredit = 0;
};

// Values the current trader's account and prints the money summary.
AccountValuation valueAccount(GameState& g);
// The status screen from the stored figures and current prices; writes nothing.
void showFinancialStatus(GameState& g);
