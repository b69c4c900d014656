#pragma once
// The exchange's 3 % commission on every stock and option trade, shared by
// the game and maintenance.

constexpr float kCommissionRate = 0.03f;
constexpr float kPurchaseFactor = 1.03f;  // what a purchase costs, commission included
constexpr float kSaleFactor = 0.97f;      // what a sale brings, commission taken off
