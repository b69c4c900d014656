#pragma once
// The option series offered and their premiums, shared by the game and maintenance.

#include <array>
#include <string>

#include "market/market.h"
#include "market/records.h"
#include "platform/clock.h"

// "JAN" ... "DEC" for 1 ... 12; "" for anything else.
std::string monthName(int month);

bool isOptionable(float price);                      // price of at least 20
std::array<int, 3> offeredStrikes(float price);      // B, B + 10, B + 20 with B = floor(price / 10) * 10
// The expiry month offered as choice 1, 2 or 3 on day `day` of month `month`.
int offeredExpiry(int choice, int month, int day);
// Whole days from the date (two- or four-digit year) to the 15th of `expiryMonth`.
int daysToExpiry(int expiryMonth, int month, int day, int year);

float callPremium(float stockPrice, float strike, int days, int trend);
float putPremium(float stockPrice, float strike, int days, int trend);
// The current premium of a held series: the company's price and trend, days to its month from `today`.
float seriesPremium(const Market& m, const OptionPosition& holding, const ClockReading& today);
// The same from a company record already read (it must be the holding's company).
float seriesPremium(const CompanyRecord& company, const OptionPosition& holding, const ClockReading& today);
