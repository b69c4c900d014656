#pragma once
// A company as it joins the market: setup's companies of a new market, the
// editor's newly listed one, and the test markets' companies.

#include <cstdint>
#include <string>

#include "market/records.h"
#include "platform/random.h"

// The most companies a market lists.
constexpr int kMostCompanies = 500;
// A new company's days since its last news: the news chance grows with them.
constexpr std::int16_t kNewCompanyDaysSinceNews = 15;

// A company record from its name field (symbol, blank, name) and its 60 days
// of prices, today's in slot `todaySlot` (1 ... 60): today's price, and the
// 60-day high and low over the slots; no shares out, no trend, and
// kNewCompanyDaysSinceNews.
CompanyRecord companyWithHistory(const std::string& nameField, const PriceHistory& history, int todaySlot);

// A new company: 60 days walked from `startPrice` (market/price_walk.h), the
// last of them today in slot `todaySlot`, the days before it in the slots
// before it round the ring.
CompanyRecord newCompany(const std::string& nameField, float startPrice, int todaySlot, const RandomDraw& draw);
