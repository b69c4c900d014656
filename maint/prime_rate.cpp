/*
 * Once per call, gives the prime rate a small chance to move one step up or down. A move also
 * shifts the index trend, restarts the market's news count and puts a line in the news.
 */
#include "door/number_text.h"
#include "maint/maint_run.h"

namespace {

constexpr int kMoveChanceRange = 500;
constexpr int kMoveChances = 25;
constexpr int kCutEffect = +5;
constexpr int kRiseEffect = -5;

}  // namespace

void adjustPrimeRate(MaintRun& run) {
  // Draws of 1 to 25 out of 500 go on, a chance of 1 in 20.
  if (run.draw(kMoveChanceRange) > kMoveChances) return;
  IndexRecord& ix = run.market.index;
  const int step = ix.primeRateStep;
  // The bounds force the move inwards; at the top it is the same half-point
  // cut as anywhere else.
  bool cut;
  if (step <= kLowestPrimeRateStep) {
    cut = false;
  } else if (step >= kHighestPrimeRateStep) {
    cut = true;
  } else {
    cut = run.draw(2) == 1;
  }
  const int newStep = cut ? step - 1 : step + 1;
  // No blank after "to", as numberText puts one before a positive number.
  const std::string text = std::string(cut ? "Prime rate lowered by 1/2 point to" : "Prime rate boosted by 1/2 point to") +
                           numberText(primeRate(newStep)) + "!";
  ix.primeRateStep = static_cast<std::int16_t>(newStep);
  ix.trend = static_cast<std::int16_t>(ix.trend + (cut ? kCutEffect : kRiseEffect));
  ix.daysSinceNews = 0;
  saveIndex(run.market);
  if (run.appendNews) run.appendNews(monthDayStamp(run.now) + " " + text);
  run.show("Prime Rate...");
}
