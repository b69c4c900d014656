/*
 * Checks and carries out changes to the company records and keeps the market index in step with
 * them. The checks return an empty text for a good value and otherwise the sentence to show. Each
 * edit reads the record from the files, changes it and writes it back, and the edits that touch
 * prices or the list finish with recomputeIndex. Nothing here asks questions, locks or opens a
 * transaction, so the caller has to wrap an edit in one. Listed companies occupy records 3 to
 * companyCount + 2 without gaps.
 */
#include "editor/company_edits.h"

#include <algorithm>
#include <cmath>

#include "editor/editor_dialogue.h"
#include "editor/market_scan.h"
#include "market/price_rule.h"
#include "market/price_walk.h"

namespace {

bool symbolCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

std::string traderName(const Market& m, int r) { return withoutControls(trimmedName(readTrader(m, r).name)); }

// Today's slot of the ring (1 ... 60), from the header as it is now.
int currentSlot(const Market& m) { return static_cast<int>(readMarketHeader(m).currentSlot); }

void setHighLow(CompanyRecord& c) {
  c.high60 = *std::max_element(c.history.begin(), c.history.end());
  c.low60 = *std::min_element(c.history.begin(), c.history.end());
}

}  // namespace

std::string symbolProblem(const Market& m, const std::string& symbol, int except) {
  if (symbol.size() != 3 || !std::all_of(symbol.begin(), symbol.end(), symbolCharacter)) {
    return "A symbol is three capital letters or digits.";
  }
  const int holder = findCompany(m, symbol);
  // Record 0 stands for no company, so except = 0 refuses every symbol in use, while a company's
  // own record lets it keep its symbol.
  if (holder != 0 && holder != except) return "The symbol " + symbol + " is taken by another company.";
  return "";
}

std::string companyNameProblem(const std::string& name) {
  if (name.size() > static_cast<std::size_t>(kCompanyNameLength)) return "A company name has at most 28 characters.";
  if (!printableText(name)) return "A company name has letters, digits, blanks and signs only.";
  return "";
}

namespace {

std::string eighthsProblem(double price) {
  // Multiplying by 8 is exact in binary: 10.125 gives 81 and passes, 10.3 gives about 82.4 and is
  // refused. The float test then refuses values the record's float could not hold unchanged.
  const double eighths = price * 8;
  if (eighths != std::floor(eighths) || static_cast<double>(static_cast<float>(price)) != price) {
    return "A price is a whole number of eighths (.125, .25, .375, .5, .625, .75, .875).";
  }
  return "";
}

std::string boundsProblem(float lowest) {
  return "A price is at least " + plainPriceText(lowest) + " and at most " + plainPriceText(kHighestCompanyPrice) +
         " dollars.";
}

}  // namespace

std::string priceProblem(double price) {
  // Written as a negated range so that a NaN, which fails every comparison, is refused too.
  if (!(price >= kLowestCompanyPrice && price <= kHighestCompanyPrice)) return boundsProblem(kLowestCompanyPrice);
  return eighthsProblem(price);
}

std::string startingPriceProblem(double price) {
  if (!(price >= kLowestStartingPrice && price <= kHighestCompanyPrice)) return boundsProblem(kLowestStartingPrice);
  return eighthsProblem(price);
}

std::vector<std::string> holdersOf(const Market& m, int c) {
  std::vector<std::string> lines;
  for (int p : companyPositionRecords(m, c)) {
    const SharePosition h = readPosition(m, p);
    if (h.trader == 0) continue;
    lines.push_back(traderName(m, h.trader) + " (" + std::to_string(h.trader) + "): " + std::to_string(h.shares) +
                    " shares");
  }
  for (int o : companyOptionRecords(m, c)) {
    const OptionPosition h = readOption(m, o);
    if (h.trader == 0) continue;
    lines.push_back(traderName(m, h.trader) + " (" + std::to_string(h.trader) + "): " + std::to_string(h.quantity) +
                    (h.kind == "CA" ? " calls" : " puts"));
  }
  return lines;
}

void recomputeIndex(Market& m) {
  const MarketHeader header = readMarketHeader(m);
  std::vector<PriceHistory> histories;
  float sum = 0;
  float value = 0;
  for (int c = 3; c <= header.companyCount + 2; ++c) {
    const CompanyRecord co = readCompany(m, c);
    histories.push_back(co.history);
    sum += co.price;
    value += co.sharesOutstanding * co.price;
  }
  const WalkedHistory slots = sumHistories(histories);
  IndexRecord ix = readIndexRecord(m);
  ix.history = slots.slots;
  ix.price = sum;
  ix.totalMarketValue = value;
  // With no companies listed there is no high or low to take, so both become 0.
  ix.high60 = histories.empty() ? 0 : slots.high;
  ix.low60 = histories.empty() ? 0 : slots.low;
  writeIndexRecord(m, ix);
}

void renameCompany(Market& m, int c, const std::string& name) {
  CompanyRecord co = readCompany(m, c);
  // Symbol and name share one field, so it is rebuilt whole with the symbol kept in front.
  co.nameField = padText(co.symbol() + " " + name, kNameFieldLength);
  writeCompany(m, c, co);
}

void changeSymbol(Market& m, int c, const std::string& symbol) {
  CompanyRecord co = readCompany(m, c);
  co.nameField = padText(symbol + " " + co.displayName(), kNameFieldLength);
  writeCompany(m, c, co);
}

void changePrice(Market& m, int c, float price) {
  CompanyRecord co = readCompany(m, c);
  co.price = price;
  // Slots count from 1 and the array from 0: slot 60 is history[59]. The high and low are taken
  // after this, so they include the new price.
  co.history[static_cast<std::size_t>(currentSlot(m) - 1)] = price;
  setHighLow(co);
  writeCompany(m, c, co);
  recomputeIndex(m);
}

CompanyRecord companyToList(const Market& m, const std::string& symbol, const std::string& name, float startPrice,
                            const RandomDraw& draw) {
  return newCompany(padText(symbol + " " + name, kNameFieldLength), startPrice, currentSlot(m), draw);
}

void listCompany(Market& m, const CompanyRecord& company) {
  MarketHeader header = readMarketHeader(m);
  // With 5 companies in records 3 to 7, the new one goes to record 8. The index is recomputed last
  // because it reads the count and the records back from the files.
  writeCompany(m, header.companyCount + 3, company);
  header.companyCount = static_cast<std::int16_t>(header.companyCount + 1);
  writeMarketHeader(m, header);
  recomputeIndex(m);
}

void delistCompany(Market& m, int c) {
  MarketHeader header = readMarketHeader(m);
  const int last = header.companyCount + 2;
  // Runs upward so that each record is copied before it is overwritten. With 5 companies and c =
  // 4, records 5, 6 and 7 move to 4, 5 and 6; the old record 7 stays in the file beyond the new
  // count.
  for (int r = c; r < last; ++r) writeCompany(m, r, readCompany(m, r + 1));
  for (auto [p, h] : positionsInUse(m)) {
    // Holdings of c itself would be left alone and then name the company that moved into its
    // place, hence the rule that nobody holds it.
    if (h.company <= c) continue;
    h.company = static_cast<std::int16_t>(h.company - 1);
    writePosition(m, p, h);
  }
  for (auto [o, h] : optionsInUse(m)) {
    if (h.company <= c) continue;
    h.company = static_cast<std::int16_t>(h.company - 1);
    writeOption(m, o, h);
  }
  header.companyCount = static_cast<std::int16_t>(header.companyCount - 1);
  writeMarketHeader(m, header);
  recomputeIndex(m);
}
