#pragma once
// Selling short (reached from the sell command) and covering (from the buy command).

#include "game/dialogue/game_state.h"
#include "market/records.h"

// "Do you wish to sell short [y/N]? ", then the symbol and the short sale.
PromptEntry offerShortSale(GameState& g);
// The quote, the limit of a third of the buying power, and the quantity for one company.
PromptEntry shortSale(GameState& g, int companyRecord, CompanyRecord& company);

enum class CoverEnd { commandPrompt, symbolPrompt, quoteAgain };
// Buys back shares of the short record `shortRecord`; an answer of 0 sends the
// buy command back to its symbol prompt, a cover refused because the market
// moved back to the company's quote.
CoverEnd cover(GameState& g, int companyRecord, CompanyRecord& company, int shortRecord);
