#pragma once
// The exchange report of one company: its quote lines and every holder.

#include "game/session/game_state.h"
#include "game/dialogue/screen_pieces.h"
#include "market/records.h"

Pieces shareHolderRow(const SharePosition& position, const std::string& traderName);
Pieces optionHolderRow(const OptionPosition& holding, const std::string& traderName);

void showExchangeReport(GameState& g, int companyRecord, const CompanyRecord& company);
