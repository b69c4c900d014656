#pragma once
// The market as maintenance works on it: every data record read once into
// memory, holdings indexed by trader and by company. The save functions mark
// a record changed; writeChangedRecords writes each changed record once, so
// a record changed by several steps is encoded and journalled once.

#include <functional>
#include <cstddef>
#include <string>
#include <vector>

#include "market/market.h"
#include "market/records.h"

struct MaintMarket {
  const Market* files = nullptr;   // nullptr: changes stay in memory (tests)
  MarketHeader header;
  IndexRecord index;
  std::vector<CompanyRecord> companies;   // record c at [c - 3]
  std::vector<TraderRecord> traders;      // record r at [r - 2]
  std::vector<SharePosition> positions;   // record p at [p - 2]
  std::vector<OptionPosition> options;    // record o at [o - 2]
  // Record numbers in record order, per trader record r at [r] and per
  // company record c at [c]; built once, entries stay when a record is freed.
  std::vector<std::vector<int>> positionsOfTrader, optionsOfTrader;
  std::vector<std::vector<int>> positionsOfCompany, optionsOfCompany;
  // Marked by the save functions, per record number; cleared when written.
  bool headerChanged = false, indexChanged = false;
  std::vector<bool> companyChanged, traderChanged, positionChanged, optionChanged;

  CompanyRecord& company(int c) { return companies[static_cast<std::size_t>(c - 3)]; }
  TraderRecord& trader(int r) { return traders[static_cast<std::size_t>(r - 2)]; }
  SharePosition& position(int p) { return positions[static_cast<std::size_t>(p - 2)]; }
  OptionPosition& option(int o) { return options[static_cast<std::size_t>(o - 2)]; }
  int firstCompany() const { return 3; }
  int lastCompany() const { return static_cast<int>(companies.size()) + 2; }
  int lastTrader() const { return static_cast<int>(traders.size()) + 1; }
  int lastPosition() const { return static_cast<int>(positions.size()) + 1; }
  int lastOption() const { return static_cast<int>(options.size()) + 1; }
};

// Reads the four main files whole and checks them. Throws Failure of the kind
// damaged for a file too short for the records its counts promise, or holding
// values no program writes; nothing has been written then.
MaintMarket loadMaintMarket(const Market& files);
// The holdings indexes of a market filled by hand (loadMaintMarket builds them itself).
void indexHoldings(MaintMarket& market);

// Mark a record changed, to be written by writeChangedRecords.
void saveHeader(MaintMarket& market);
void saveIndex(MaintMarket& market);
void saveCompany(MaintMarket& market, int c);
void saveTrader(MaintMarket& market, int r);
void savePosition(MaintMarket& market, int p);
void saveOption(MaintMarket& market, int o);
// Writes every record marked since the last call to its file, in record order
// (nothing without files).
void writeChangedRecords(MaintMarket& market);

// The record operations of market/trader_deletion.h on the market in memory:
// a write changes the record and marks it for writeChangedRecords.
TraderRecord readTrader(MaintMarket& market, int r);
void writeTrader(MaintMarket& market, int r, const TraderRecord& t);
CompanyRecord readCompany(MaintMarket& market, int c);
void writeCompany(MaintMarket& market, int c, const CompanyRecord& co);
SharePosition readPosition(MaintMarket& market, int p);
void writePosition(MaintMarket& market, int p, const SharePosition& h);
void writeOption(MaintMarket& market, int o, const OptionPosition& option);
// The records of an index that `keep` still accepts, in record order, looked
// at as the loop reaches them (a loop may free records as it goes), no copy.
template <typename Keep>
struct KeptRecords {
  const std::vector<int>* index;
  Keep keep;
  struct iterator {
    using difference_type = std::ptrdiff_t;
    using value_type = int;
    const int* at;
    const int* end;
    const Keep* keep;
    void skip() {
      while (at != end && !(*keep)(*at)) ++at;
    }
    int operator*() const { return *at; }
    iterator& operator++() {
      ++at;
      skip();
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const iterator& other) const { return at == other.at; }
  };
  iterator begin() const {
    iterator i{index->data(), index->data() + index->size(), &keep};
    i.skip();
    return i;
  }
  iterator end() const {
    const int* last = index->data() + index->size();
    return iterator{last, last, &keep};
  }
};
template <typename Keep>
KeptRecords<Keep> keptRecords(const std::vector<int>& index, Keep keep) {
  return KeptRecords<Keep>{&index, keep};
}

// The holdings still of trader r (or company c), in record order: the
// indexes keep the records freed since, these leave them out.
inline auto traderPositionRecords(MaintMarket& market, int r) {
  return keptRecords(market.positionsOfTrader[static_cast<std::size_t>(r)],
                     [&market, r](int p) { return market.position(p).trader == r; });
}
inline auto traderOptionRecords(MaintMarket& market, int r) {
  return keptRecords(market.optionsOfTrader[static_cast<std::size_t>(r)],
                     [&market, r](int o) { return market.option(o).trader == r; });
}
inline auto companyPositionRecords(MaintMarket& market, int c) {
  return keptRecords(market.positionsOfCompany[static_cast<std::size_t>(c)], [&market, c](int p) {
    const SharePosition& h = market.position(p);
    return h.trader != 0 && h.company == c;
  });
}
inline auto companyOptionRecords(MaintMarket& market, int c) {
  return keptRecords(market.optionsOfCompany[static_cast<std::size_t>(c)], [&market, c](int o) {
    const OptionPosition& h = market.option(o);
    return h.trader != 0 && h.company == c;
  });
}

// An option record as freed: five int16 zeros, two blanks, 0.0.
OptionPosition freedOption();
