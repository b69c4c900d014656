#pragma once
// Dialogue pieces shared by the stock and option commands.

#include <string>

#include "game/session/game_state.h"
#include "market/records.h"

// "Enter [symbol] of stock to buy [?=List]? " and the like; `verbText` is the
// whole middle piece, e.g. "] of stock to buy [". Returns the answer trimmed
// and upper-cased: "" (back to the prompt), "?" (list; only when offered), or a symbol.
std::string askTickerSymbol(GameState& g, const std::string& verbText, bool listOffered);
// "Ticker Symbol [XYZ] Not Found!", with or without the empty line after it.
void printSymbolNotFound(GameState& g, const std::string& typed, bool emptyLineAfter);
// "How many shares do you wish to to <verb> [0]? ": the numeric value of the answer.
float askShareQuantity(GameState& g, const std::string& verb);
// Every company, paged; stops early on an N answer.
void listCompanies(GameState& g);
// "More?  [Y]es  [n]o  [ns]Nonstop? "; leaves the upper-cased answer in inputLine.
void pagePrompt(GameState& g);
// True when the last line read from the caller was "NS" (no more pauses in this listing).
bool nonstopAnswered(const GameState& g);
// True when the last line read from the caller was "N" (the listing ends).
bool stopAnswered(const GameState& g);
// The quote block: symbol and name, 60-day range and price, shares and market value, an empty line.
void showQuote(GameState& g, const CompanyRecord& company);
// The exchange report's form: the same three lines, "   Market Value: $" without
// the trailing blank, and no empty line.
void showQuoteLinesForReport(GameState& g, const CompanyRecord& company);
// Buys n shares of company record `companyRecord` at company.price: prints the
// confirmation, writes trader, company and position. `intoPosition` names the
// position record to merge into (a cover goes into its short record); 0 = the
// first record of this trader and company that stays below 32001 shares.
void recordPurchase(GameState& g, int companyRecord, CompanyRecord& company, int n, int intoPosition = 0);
