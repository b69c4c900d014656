#pragma once
// The fixed rules of the exchange that the game, maintenance, setup and the
// editor all keep.

constexpr int kLotSize = 100;            // shares and options change hands in round lots of this many
constexpr float kStartingCash = 10000;   // a new trader's money, and what his rate of return is measured on
constexpr int kInactiveDays = 30;        // a trader away longer than this is deleted with his holdings
