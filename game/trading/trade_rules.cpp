/*
 * Works out trade limits, judges typed quantities and computes changed position records, all on
 * values passed in, with no file access or printing. affordableShares gives a ceiling that a check
 * function can hold an answer against; the check returns back, accept, or refuse with the message
 * to show. For an accepted trade, a target search names the record to merge into, and a with...
 * function takes a copy of that record and returns it changed for the caller to write. Share
 * counts are signed, negative when short, and the searches and averages depend on that sign.
 */
#include "game/trading/trade_rules.h"

#include <cmath>
#include <cstdlib>

namespace {

// A bound on the lots searched, so that an absurd buying power or a price
// near 0 still gives an answer at once.
constexpr long long kMostLotsSearched = 10'000'000;

const char* const kRoundLots = "Only round lots of 100 are allowed!";
const char* const kRoundLotsIndented = "   Only round lots of 100 are allowed!";

// 150 gives 1.5 lots and fails, 300 gives 3 and passes. 0 and -100 would pass as well, so the
// checks settle zero and negative answers before they ask this.
bool isRoundLot(float answer) {
  float lots = answer / static_cast<float>(kLotSize);
  return lots == std::floor(lots);
}

QuantityVerdict refuse(const std::string& message) { return {QuantityOutcome::refuse, message}; }

}  // namespace

long long affordableShares(float price, float limit) {
  // Negated so that a NaN price, which fails every comparison, also ends here.
  if (!(price > 0)) return 0;
  // The cost of k lots only grows with k, so the most lots still below the
  // limit are found by halving instead of adding one lot at a time.
  auto affordable = [&](long long lots) {
    return static_cast<float>(lots * kLotSize) * price * kPurchaseFactor < limit;
  };
  // These two tests make the bounds of the search true before it starts: low is affordable and
  // high is not. The loop keeps that so, and when the two are neighbours low is the answer.
  if (!affordable(1)) return 0;
  if (affordable(kMostLotsSearched)) return kMostLotsSearched * kLotSize;
  long long low = 1;                    // affordable
  long long high = kMostLotsSearched;   // not affordable
  while (high - low > 1) {
    long long middle = low + (high - low) / 2;
    if (affordable(middle)) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return low * kLotSize;
}

// The order decides the message: 40050 is refused for the trade cap although it is no round lot
// either. The cap also keeps an accepted count within the 16 bits of a position record.
QuantityVerdict checkPurchaseQuantity(float answer, long long affordable) {
  if (answer == 0) return {QuantityOutcome::back, ""};
  if (answer < 0) return refuse(kRoundLots);
  if (answer > kMostSharesPerTrade) return refuse("   You can not buy more than 32000 shares at a time!");
  if (answer > static_cast<float>(affordable)) return refuse("You can not afford to buy that many!");
  if (!isRoundLot(answer)) return refuse(kRoundLots);
  return {QuantityOutcome::accept, ""};
}

QuantityVerdict checkSaleQuantity(float answer, int sharesHeld) {
  if (answer == 0) return {QuantityOutcome::back, ""};
  if (answer < 0) return refuse(kRoundLots);
  if (answer > static_cast<float>(sharesHeld)) return refuse("You do not have that many to sell!");
  if (!isRoundLot(answer)) return refuse(kRoundLots);
  return {QuantityOutcome::accept, ""};
}

QuantityVerdict checkShortSaleQuantity(float answer, long long limit) {
  if (answer == 0) return {QuantityOutcome::back, ""};
  if (answer < 0) return refuse(kRoundLotsIndented);
  if (answer > kMostSharesPerTrade) return refuse("   You can not short more than 32000 shares at a time!");
  if (answer > static_cast<float>(limit)) return refuse("   You can not afford to short that many!");
  if (!isRoundLot(answer)) return refuse(kRoundLotsIndented);
  return {QuantityOutcome::accept, ""};
}

// The short count may be passed as stored, below zero: with -300, an answer of 300 is accepted and
// 400 is refused.
QuantityVerdict checkCoverQuantity(float answer, int sharesShort) {
  if (answer == 0) return {QuantityOutcome::back, ""};
  if (answer < 0) return refuse(kRoundLotsIndented);
  if (answer > static_cast<float>(std::abs(sharesShort))) {
    return refuse("   You must first satisfy your short position!");
  }
  if (!isRoundLot(answer)) return refuse(kRoundLotsIndented);
  return {QuantityOutcome::accept, ""};
}

namespace {

template <typename Wanted>
int firstRecord(const PositionTable& t, int trader, int company, Wanted wanted) {
  for (const NumberedPosition& n : t) {
    const SharePosition& p = n.position;
    if (p.trader == trader && p.company == company && wanted(p.shares)) return n.record;
  }
  return 0;
}

}  // namespace

int firstShortRecord(const PositionTable& t, int trader, int company) {
  return firstRecord(t, trader, company, [](int shares) { return shares < 0; });
}

int firstLongRecord(const PositionTable& t, int trader, int company) {
  return firstRecord(t, trader, company, [](int shares) { return shares > 0; });
}

// With 31900 shares in a record, buying 100 fits at 32000, while buying 200 moves the search on to
// the next record.
int purchaseTarget(const PositionTable& t, int trader, int company, int n) {
  return firstRecord(t, trader, company,
                     [n](int shares) { return shares + n < kMostSharesPerRecord + 1; });
}

int shortSaleTarget(const PositionTable& t, int trader, int company, int n) {
  return firstRecord(t, trader, company,
                     [n](int shares) { return shares - n > -(kMostSharesPerRecord + 1); });
}

// 100 shares at 10 plus 300 bought at 20 become 400 at 17.5. Buying 200 into a record of -500
// leaves -300 with its average untouched, and the test on total also keeps a full cover from
// dividing by zero.
SharePosition withPurchase(SharePosition p, int n, float price) {
  int total = p.shares + n;
  if (total > 0) {
    p.averagePrice = (static_cast<float>(n) * price + static_cast<float>(p.shares) * p.averagePrice) /
                     static_cast<float>(total);
  }
  p.shares = static_cast<std::int16_t>(total);
  return p;
}

// The total is negative for a short record, so fabs turns the quotient back into a price: -100 at
// 10 and 300 more at 20 give 7000 / -400, stored as 17.5.
SharePosition withShortSale(SharePosition p, int n, float price) {
  int total = p.shares - n;
  p.averagePrice = std::fabs((static_cast<float>(n) * price +
                              static_cast<float>(std::abs(p.shares)) * p.averagePrice) /
                             static_cast<float>(total));
  p.shares = static_cast<std::int16_t>(total);
  return p;
}

// A partial sale keeps the average price, since the remaining shares cost what they did before.
SharePosition withSale(SharePosition p, int n) {
  p.shares = static_cast<std::int16_t>(p.shares - n);
  if (p.shares == 0) return SharePosition{};
  return p;
}

SharePosition newPosition(int trader, int company, int shares, int day, float price) {
  SharePosition p;
  p.trader = static_cast<std::int16_t>(trader);
  p.company = static_cast<std::int16_t>(company);
  p.shares = static_cast<std::int16_t>(shares);
  p.tradeDay = static_cast<std::int16_t>(day);
  p.averagePrice = price;
  return p;
}
