#include "game/rules/ranking.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Strict weak order for the list: higher rates first, NaN after every number.
// Inserting one by one with "goes in front of the first lower rate" keeps
// equal rates in arrival order, which a stable sort on this order reproduces.
bool ranksAbove(float a, float b) {
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a > b;
}

}  // namespace

int linkRanking(std::vector<TraderRecord>& traders) {
  std::vector<int> order;
  order.reserve(traders.size());
  for (std::size_t k = 0; k < traders.size(); ++k) {
    if (!traders[k].isFree()) order.push_back(static_cast<int>(k));
  }
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return ranksAbove(traders[a].returnRate, traders[b].returnRate);
  });
  for (std::size_t i = 0; i < order.size(); ++i) {
    const int next = i + 1 < order.size() ? order[i + 1] + 2 : -1;
    traders[order[i]].nextRanked = static_cast<std::int16_t>(next);
  }
  return order.empty() ? 0 : order.front() + 2;
}

int rankTraders(std::vector<TraderRecord>& traders, const std::function<void()>& eachRecord,
                const std::function<void(int record)>& relinked) {
  std::vector<std::int16_t> before;
  before.reserve(traders.size());
  for (const TraderRecord& t : traders) before.push_back(t.nextRanked);
  for (std::size_t k = 0; k < traders.size(); ++k) {
    if (eachRecord) eachRecord();
  }
  const int head = linkRanking(traders);
  for (std::size_t k = 0; k < traders.size(); ++k) {
    if (traders[k].nextRanked != before[k]) relinked(static_cast<int>(k) + 2);
  }
  return head;
}

int rankTraders(Market& m, const std::function<void()>& eachRecord) {
  return rankTraders(allTraders(m), eachRecord, [&](int r) { saveTrader(m, r); });
}
