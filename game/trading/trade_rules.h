#pragma once
// The arithmetic of stock trades: what a trader can afford, which answers a
// quantity prompt accepts, and how a trade changes the position records.

#include <string>
#include <vector>

#include "game/dialogue/quantity_question.h"
#include "game/rules/commission.h"
#include "game/rules/game_rules.h"
#include "market/records.h"

constexpr int kMostSharesPerTrade = 32000;
constexpr int kMostSharesPerRecord = 32000;

// Shares in round lots: the largest multiple of 100 whose cost with commission
// stays below `limit`. A price of 0 or less (or not a number) offers none.
long long affordableShares(float price, float limit);

// The checks in the order each prompt makes them; a negative answer is refused
// with the prompt's round-lot message.
QuantityVerdict checkPurchaseQuantity(float answer, long long affordable);
QuantityVerdict checkSaleQuantity(float answer, int sharesHeld);
QuantityVerdict checkShortSaleQuantity(float answer, long long limit);
QuantityVerdict checkCoverQuantity(float answer, int sharesShort);

// One record of the owners file and what it holds.
struct NumberedPosition {
  int record = 0;
  SharePosition position;
};

// Position records in record order: a trader's own, or any the caller lists.
using PositionTable = std::vector<NumberedPosition>;

// The first record of `trader` in `company` with shares < 0, > 0, or 0 when none.
int firstShortRecord(const PositionTable& t, int trader, int company);
int firstLongRecord(const PositionTable& t, int trader, int company);
// The first record of `trader` in `company` that stays within 32000 shares
// after buying n (shares + n below 32001) or selling n short (shares - n above -32001); 0 when none.
int purchaseTarget(const PositionTable& t, int trader, int company, int n);
int shortSaleTarget(const PositionTable& t, int trader, int company, int n);

// The record after a purchase of n shares at `price`; the average price moves
// only when the record ends long.
SharePosition withPurchase(SharePosition p, int n, float price);
// The record after a short sale of n shares at `price`, averaging the prices received.
SharePosition withShortSale(SharePosition p, int n, float price);
// The record after selling n of its shares; freed (all fields 0) when none remain.
SharePosition withSale(SharePosition p, int n);
// A record first filled by a trade of `shares` (negative when short) on `day`.
SharePosition newPosition(int trader, int company, int shares, int day, float price);
