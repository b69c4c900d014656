#include "maint/maint_run.h"
#include "game/rules/game_rules.h"

void deleteInactiveTraders(MaintRun& run) {
  MaintMarket& mk = run.market;
  std::vector<int> deleted;
  for (int r = 2; r <= mk.lastTrader(); ++r) {
    TraderRecord& t = mk.trader(r);
    if (run.today - t.lastOnDay <= kInactiveDays) continue;
    if (!t.isFree()) {
      t.name = std::string(kTraderNameLength, ' ');
      saveTrader(mk, r);
    }
    for (int p : mk.positionsOfTrader[static_cast<std::size_t>(r)]) {
      SharePosition& h = mk.position(p);
      if (h.trader != r) continue;
      mk.company(h.company).sharesOutstanding -= static_cast<float>(h.shares);
      saveCompany(mk, h.company);
      h.trader = 0;
      h.company = 0;
      h.shares = 0;
      savePosition(mk, p);
    }
    for (int o : mk.optionsOfTrader[static_cast<std::size_t>(r)]) {
      if (mk.option(o).trader != r) continue;
      mk.option(o) = freedOption();
      saveOption(mk, o);
    }
    deleted.push_back(r);
  }
  if (run.dropMessages) run.dropMessages(deleted);
}
