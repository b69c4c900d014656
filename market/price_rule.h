#pragma once
// The one rule for a company's price, kept by every program that sets or
// checks one: the editor, the opening checks of the market, maintenance's
// daily move and the simulated history of a new company.

#include <cstdint>
#include <string>

// Maintenance's daily move never takes a price below 1.00, so nothing else may either.
constexpr float kLowestCompanyPrice = 1.0f;

// The option series offered on a price have strikes from its tens up to
// kHighestStrikeAbove more, and a strike is stored in 16 bits.
constexpr int kStrikeStep = 10;
constexpr int kHighestStrikeAbove = 2 * kStrikeStep;
// The last price in eighths whose highest strike still fits: 32749.875.
constexpr float kHighestCompanyPrice =
    static_cast<float>((INT16_MAX - kHighestStrikeAbove) / kStrikeStep * kStrikeStep) + 9.875f;

// A starting price of setup or of a company the editor lists: the simulated
// days move it from there, and from 0.75 a day's move can still reach 1.00.
constexpr float kLowestStartingPrice = 0.75f;

// Within kLowestCompanyPrice ... kHighestCompanyPrice (so never not a number).
bool isCompanyPrice(float price);
bool isStartingPrice(float price);
// The price nearest to `price` that the rule allows.
float withinCompanyPrices(float price);
// Dollars with the decimals they need: "1", "0.75", "32749.875".
std::string plainPriceText(float price);
// "1 ... 32749.875", for the messages that name the rule.
std::string companyPriceRangeText();
std::string startingPriceRangeText();
