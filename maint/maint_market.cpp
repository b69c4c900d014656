#include "maint/maint_market.h"

#include "market/price_rule.h"
#include "platform/failure.h"

namespace {

[[noreturn]] void damaged(const RecordFile& f, const std::string& what) {
  throw Failure(FailureKind::damaged, kFailInputPastEnd, f.path + ": " + what);
}

// A count one ahead of the file (a program stopped between raising the count
// and writing the record) leaves the last record unwritten: it reads as free.
void checkCount(const RecordFile& f, int highest) {
  if (recordCount(f) + 1 < highest) {
    damaged(f, "holds fewer records than the count in record 1 (" + std::to_string(highest) + ")");
  }
}

// What the opening checks leave to maintenance: the values its own steps rely on.
void checkStocks(const Market& m) {
  const RecordFile& f = m.stockFile;
  if (m.index.primeRateStep < 0 || m.index.primeRateStep > 12) damaged(f, "prime rate step outside 0 ... 12");
  for (std::size_t k = 0; k < m.companies.size(); ++k) {
    const float price = m.companies[k].price;
    // The price draw ends only from a price the rule allows.
    if (!isCompanyPrice(price)) {
      damaged(f, "company record " + std::to_string(k + 3) + " has a price outside " + companyPriceRangeText());
    }
  }
}

}  // namespace

void decodeMarketForMaintenance(Market& m) {
  if (m.header.companyCount < 0) damaged(m.stockFile, "company count below 0");
  if (recordCount(m.stockFile) < m.header.companyCount + 2) {
    damaged(m.stockFile, "holds fewer company records than the market header lists");
  }
  checkCount(m.traderFile, traderHighest(m));
  checkCount(m.ownerFile, ownerHighest(m));
  checkCount(m.optionFile, optionHighest(m));
  decodeAllRecords(m);
  checkStocks(m);
}
