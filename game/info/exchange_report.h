#pragma once
// The exchange report (X) of one company: its quote lines and every holder.

#include <string>

#include "game/dialogue/screen_pieces.h"
#include "game/dialogue/game_state.h"
#include "market/records.h"

Pieces shareHolderRow(const SharePosition& position, const std::string& traderName);
Pieces optionHolderRow(const OptionPosition& holding, const std::string& traderName);

void showExchangeReport(GameState& g, int companyRecord, const CompanyRecord& company);
PromptEntry exchangeReportCommand(GameState& g);  // X: who holds one company
