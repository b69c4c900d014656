#pragma once
// Buying calls and puts, and storing what was bought.

#include "game/options/option_trade_rules.h"
#include "game/options/options_exchange.h"
#include "game/dialogue/game_state.h"

// The Buy branch: stock, kind, exercise price, expiry, quantity, then the charge.
ExchangeExit buyOptions(GameState& g);
// Writes a purchase of `quantity` of `series` at `premium` into QXOPTION.dat:
// merged into the trader's first record of the same series that stays within
// 32000, else into the first free record, else into a new one.
void storeOptionPurchase(GameState& g, const OptionSeries& series, int quantity, float premium);
