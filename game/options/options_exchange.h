#pragma once
// The O command: the option portfolio, then Buy, Sell or Display.

#include "game/dialogue/game_state.h"

// Where a branch of the exchange goes when it is done.
enum class ExchangeExit { exchangeEntry, commandPrompt };

// The exchange; back at the command prompt after an empty menu answer.
PromptEntry optionsExchange(GameState& g);
// Premium tables of any optionable stock, until an empty symbol.
ExchangeExit displayOptions(GameState& g);
