#include "market/market_transaction.h"

namespace {

// A refused change, carried out of the change to its rollback.
struct RefusedChange {};

}  // namespace

void changeMarket(Market& m, const std::function<void(Market&)>& change) {
  if (inMarketTransaction()) {
    // Part of the outer transaction, which commits it; a market opened inside it is encoded here.
    change(m);
    encodeChangedRecords(m);
    return;
  }
  const std::array<RecordFile*, 4> files = marketFiles(m);
  try {
    changeStore(files, m.rolledBack, [&] {
      readMarketHeaders(m);
      change(m);
      // Every record the change marked, encoded once into the store for the commit.
      encodeChangedRecords(m);
    });
  } catch (...) {
    // The store put its copies back as they were read: the decoded records follow them.
    forgetDecodedRecords(m);
    try {
      readMarketHeaders(m);
    } catch (...) {  // the failure that brought us here is the one to tell
    }
    throw;
  }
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
  const std::array<RecordFile*, 4> files = marketFiles(m);
  if (readStoreFresh(files)) m.rolledBack = true;
  readMarketHeaders(m);
}
