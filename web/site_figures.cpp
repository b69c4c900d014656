#include "web/site_figures.h"

#include "door/number_text.h"

namespace {

// A width above 99 asks for the "+" of a positive value; the 100 itself is no width.
constexpr int kSignedNoWidth = 100;

int slotBefore(int slot) { return slot <= 1 ? kHistorySlots : slot - 1; }

float slotValue(const PriceHistory& history, int slot) { return history[static_cast<std::size_t>(slot - 1)]; }

}  // namespace

std::string priceText(float value) { return formatFixed2(value, 0); }

std::string changeText(float change) { return change == 0 ? "NC" : formatFixed3(change, kSignedNoWidth); }

std::string wholeText(float value) { return formatWhole(value, 0); }

std::vector<float> historyOldestFirst(const PriceHistory& history, int currentSlot) {
  std::vector<float> values(kHistorySlots);
  int slot = currentSlot;
  for (int k = kHistorySlots - 1; k >= 0; --k) {
    values[static_cast<std::size_t>(k)] = slotValue(history, slot);
    slot = slotBefore(slot);
  }
  return values;
}

float yesterdayValue(const PriceHistory& history, int currentSlot) {
  return slotValue(history, slotBefore(currentSlot));
}
