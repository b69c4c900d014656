#include "market/market_transaction.h"

#include <array>

namespace {

// A refused change, carried out of the change to its rollback.
struct RefusedChange {};

std::array<RecordFile*, 4> mainFiles(Market& m) { return {&m.options, &m.stocks, &m.owners, &m.traders}; }

}  // namespace

void changeMarket(Market& m, const std::function<void(Market&)>& change) {
  const bool outermost = !inMarketTransaction();
  const std::array<RecordFile*, 4> files = mainFiles(m);
  changeStore(outermost ? StoreFiles(files) : StoreFiles(), m.rolledBack, [&] {
    if (outermost) readCachedCounts(m);
    change(m);
  });
}

std::string changeMarketUnlessRefused(Market& m, const std::function<std::string(Market&)>& change) {
  const bool outermost = !inMarketTransaction();
  std::string refused;
  try {
    changeMarket(m, [&](Market& inside) {
      refused = change(inside);
      // A refusal is a rollback: whatever the change wrote before it refused goes too.
      if (!refused.empty() && outermost) throw RefusedChange{};
    });
  } catch (const RefusedChange&) {
  }
  return refused;
}

void refreshMarket(Market& m) {
  if (inMarketTransaction()) return;  // the transaction's copies are the freshest there are
  const std::array<RecordFile*, 4> files = mainFiles(m);
  if (readStoreFresh(files)) m.rolledBack = true;
  readCachedCounts(m);
}
