/*
 * Deletes traders away for more than kInactiveDays, then hands their record numbers to
 * dropMessages, if set, in one list.
 */
#include "maint/maint_run.h"
#include "game/rules/game_rules.h"

void deleteInactiveTraders(MaintRun& run) {
  Market& mk = run.market;
  std::vector<int> deleted;
  for (int r = 2; r <= mk.lastTrader(); ++r) {
    if (run.today - mk.trader(r).lastOnDay <= kInactiveDays) continue;
    deleteTraderRecords(mk, r);
    deleted.push_back(r);
  }
  if (run.dropMessages) run.dropMessages(deleted);
}
