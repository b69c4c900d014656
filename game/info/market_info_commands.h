#pragma once
// The market information commands of the command prompt; each returns the
// prompt entry to go back to.

#include "game/session/game_state.h"

PromptEntry analysisCommand(GameState& g);          // A: 59-day history of one company
PromptEntry chartCommand(GameState& g);             // G: 15-day bar chart of one company
PromptEntry quotesCommand(GameState& g);            // C: current quotes of every company
PromptEntry marketStatisticsCommand(GameState& g);  // D: the market index and its history
PromptEntry portfolioCommand(GameState& g);         // P: the trader's positions and options
PromptEntry exchangeReportCommand(GameState& g);    // X: who holds one company
PromptEntry rankingsCommand(GameState& g);          // R: traders by rate of return
PromptEntry newsCommand(GameState& g);              // N: the last 100 news lines
PromptEntry instructionsCommand(GameState& g);      // Z and H: the playing instructions
