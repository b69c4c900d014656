/*
 * Sorts the market's share and option records into one flat array of lines, bucketed by company
 * and group, with a table of offsets marking where each bucket begins. Each record first gets a
 * bucket key, or kNotListed to be left out; the keys are counted, summed into offsets and then
 * used to place the lines. Names are copied into one string that the lines point into, so the
 * result can be read without the market it came from.
 */
#include "maint/report_holdings.h"

#include "game/rules/option_kind.h"
#include "maint/held_records.h"

namespace {

constexpr int kNotListed = -1;

// Companies count from 3, so company 3's calls get 0 * 4 + 2 = 2 and company 5's puts get 2 * 4 +
// 3 = 11.
int groupKey(int company, ReportGroup group) { return (company - 3) * kReportGroups + static_cast<int>(group); }

int positionKey(const Market& m, const SharePosition& h) {
  if (h.shares == 0 || !isHeld(m, h.trader, h.company)) return kNotListed;
  return groupKey(h.company, h.shares > 0 ? ReportGroup::sharesOwned : ReportGroup::sharesShort);
}

int optionKey(const Market& m, const OptionPosition& h) {
  if (h.quantity <= 0 || !isHeld(m, h.trader, h.company)) return kNotListed;
  const std::optional<OptionKind> kind = optionKindOf(h);
  if (!kind) return kNotListed;
  return groupKey(h.company, *kind == OptionKind::call ? ReportGroup::calls : ReportGroup::puts);
}

}  // namespace

// The span points into `lines`, so it lasts only as long as this object's lines stay put. The
// company must be one the table was built for, as nothing checks the key.
std::span<const ReportLine> ReportHoldings::of(int company, ReportGroup group) const {
  const std::size_t k = static_cast<std::size_t>(groupKey(company, group));
  return std::span<const ReportLine>(lines).subspan(starts[k], starts[k + 1] - starts[k]);
}

ReportHoldings reportHoldings(const Market& m) {
  ReportHoldings out;
  std::vector<std::uint32_t> nameStarts;  // trader r's at [r - 2], and the end after the last
  nameStarts.reserve(m.traders.size() + 1);
  out.names.reserve(m.traders.size() * kTraderNameLength);
  for (const TraderRecord& t : m.traders) {
    nameStarts.push_back(static_cast<std::uint32_t>(out.names.size()));
    out.names += t.name;
  }
  nameStarts.push_back(static_cast<std::uint32_t>(out.names.size()));
  const auto lineOf = [&](int trader, std::int16_t count, std::int16_t month, std::int16_t strike) {
    const std::size_t r = static_cast<std::size_t>(trader - 2);
    return ReportLine{count, month, strike, nameStarts[r], nameStarts[r + 1] - nameStarts[r]};
  };

  // A counting sort by group: counted, then each record put in its group's next
  // place, so every group keeps record order.
  std::vector<int> positionKeys, optionKeys;
  positionKeys.reserve(m.positions.size());
  optionKeys.reserve(m.options.size());
  out.starts.assign(m.companies.size() * kReportGroups + 1, 0);
  for (const SharePosition& h : m.positions) positionKeys.push_back(positionKey(m, h));
  for (const OptionPosition& h : m.options) optionKeys.push_back(optionKey(m, h));
  for (const std::vector<int>* keys : {&positionKeys, &optionKeys}) {
    for (int k : *keys) {
      if (k != kNotListed) ++out.starts[static_cast<std::size_t>(k) + 1];
    }
  }
  for (std::size_t k = 1; k < out.starts.size(); ++k) out.starts[k] += out.starts[k - 1];
  out.lines.resize(out.starts.back());
  // A copy to advance while placing lines; `starts` itself must stay as it is for of().
  std::vector<std::size_t> next(out.starts.begin(), out.starts.end() - 1);
  for (std::size_t i = 0; i < m.positions.size(); ++i) {
    if (positionKeys[i] == kNotListed) continue;
    const SharePosition& h = m.positions[i];
    out.lines[next[static_cast<std::size_t>(positionKeys[i])]++] = lineOf(h.trader, h.shares, 0, 0);
  }
  for (std::size_t i = 0; i < m.options.size(); ++i) {
    if (optionKeys[i] == kNotListed) continue;
    const OptionPosition& h = m.options[i];
    out.lines[next[static_cast<std::size_t>(optionKeys[i])]++] = lineOf(h.trader, h.quantity, h.expiryMonth, h.strike);
  }
  return out;
}
