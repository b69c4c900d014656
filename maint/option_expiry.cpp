/*
 * From the 15th on, resets and saves each option position whose expiry month is the current month.
 */
#include "maint/maint_run.h"

namespace {

constexpr int kLastDayBeforeExpiry = 14;

}  // namespace

void expireOptions(MaintRun& run) {
  if (run.now.day <= kLastDayBeforeExpiry) return;
  Market& mk = run.market;
  for (int o = 2; o <= mk.lastOption(); ++o) {
    if (mk.option(o).expiryMonth != run.now.month) continue;
    mk.option(o) = OptionPosition{};
    saveOption(mk, o);
  }
}
