#include "game/rules/option_pricing.h"

// Apart from the formulas so that linking the pricing alone needs no data files.
float seriesPremium(const MarketFiles& m, const OptionPosition& holding, const ClockReading& today) {
  return seriesPremium(readCompany(m, holding.company), holding, today);
}
