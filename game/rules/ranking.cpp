#include "game/rules/ranking.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// The rank of a rate as a key that rises as the rate falls: higher rates
// first, both zeros alike, NaN after every number (all NaNs alike).
std::uint32_t rankKey(float rate) {
  if (std::isnan(rate)) return UINT32_MAX;
  if (rate == 0.0f) rate = 0.0f;
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(rate);
  // Bits in the order of the numbers, then turned over.
  const std::uint32_t rising = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
  return ~rising;
}

// Sorts `order` by `keys` (alongside), equal keys kept in the order they
// come: a byte at a time from the lowest, each pass stable, a pass every key
// agrees on skipped. Inserting one by one with "goes in front of the first
// lower rate" keeps equal rates in arrival order, which this reproduces.
void sortByKey(std::vector<std::uint32_t>& keys, std::vector<int>& order) {
  std::vector<std::uint32_t> keysOut(keys.size());
  std::vector<int> orderOut(order.size());
  for (int shift = 0; shift < 32; shift += 8) {
    std::array<std::size_t, 257> start{};
    for (std::uint32_t k : keys) ++start[((k >> shift) & 0xFFu) + 1];
    if (std::find(start.begin(), start.end(), keys.size()) != start.end()) continue;
    for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const std::size_t at = start[(keys[i] >> shift) & 0xFFu]++;
      keysOut[at] = keys[i];
      orderOut[at] = order[i];
    }
    keys.swap(keysOut);
    order.swap(orderOut);
  }
}

}  // namespace

int linkRanking(std::vector<TraderRecord>& traders) {
  std::vector<int> order;
  std::vector<std::uint32_t> keys;
  order.reserve(traders.size());
  keys.reserve(traders.size());
  for (std::size_t k = 0; k < traders.size(); ++k) {
    if (traders[k].isFree()) continue;
    order.push_back(static_cast<int>(k));
    keys.push_back(rankKey(traders[k].returnRate));
  }
  sortByKey(keys, order);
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
