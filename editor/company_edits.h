#pragma once
// The editor's changes to companies and the market index, each on the market files as they are now.

#include <string>
#include <vector>

#include "market/market.h"
#include "market/new_company.h"
#include "market/records.h"
#include "platform/random.h"

constexpr int kCompanyNameLength = 28;

// "", or why `symbol` cannot be a company's symbol: three letters or digits,
// used by no other company than record `except`.
std::string symbolProblem(const Market& m, const std::string& symbol, int except);
// "", or why `name` cannot be a company's name.
std::string companyNameProblem(const std::string& name);
// "", or why `price` cannot be a company's price: whole eighths within the
// company price rule (market/price_rule.h) that every program keeps.
std::string priceProblem(double price);
// The same for the price a new company's simulated 60 days start from.
std::string startingPriceProblem(double price);

// Who holds shares or options of company record `c`: one line per record in use.
std::vector<std::string> holdersOf(const Market& m, int c);

// The index as its definition has it: every slot the sum of that slot over the
// companies, today's value the sum of their prices, the market value, high and low.
void recomputeIndex(Market& m);

void renameCompany(Market& m, int c, const std::string& name);
void changeSymbol(Market& m, int c, const std::string& symbol);
// The price and today's slot of the history, its high and low, and the index.
void changePrice(Market& m, int c, float price);

// A new company as setup makes one (market/new_company.h), with 60 days walked
// from `startPrice` and today's day in the market's current slot.
CompanyRecord companyToList(const Market& m, const std::string& symbol, const std::string& name, float startPrice,
                            const RandomDraw& draw);
// Lists `company` as record companyCount + 3; the index takes it in.
void listCompany(Market& m, const CompanyRecord& company);
// Takes company record `c` off the list (nobody may hold it): the companies
// after it move down one record, with the positions and options that name them.
void delistCompany(Market& m, int c);
