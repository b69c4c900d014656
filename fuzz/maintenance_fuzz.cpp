// A whole maintenance run over whatever data files the input makes: the files
// opening checks let through must not make the run crash or misbehave.

#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "maint/maint_program.h"
#include "market/news_ring.h"
#include "market/records.h"

namespace {

// Empty message and news files as setup leaves them, every time: a run adds to them.
void writeLineFiles() {
  Bytes messages = encodeCountHeader(CountHeader{2}, kBrokerMessageRecordLength);
  const Bytes free = encodeBrokerMessage(BrokerMessage{});
  messages.insert(messages.end(), free.begin(), free.end());
  writeWholeFile(kBrokerMessagesFileName, messages.data(), messages.size());
  Bytes news = encodeLineFileHeader(2);
  for (int i = 0; i < kNewsRingLines; ++i) {
    const Bytes blank = encodeLine("");
    news.insert(news.end(), blank.begin(), blank.end());
  }
  writeWholeFile(kNewsFileName, news.data(), news.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  enterFuzzMarketFolder();
  if (!writeMainFilesFrom(data, size)) return 0;
  writeLineFiles();
  MaintConsole quiet;
  quiet.print = [](int, const std::string&) {};
  quiet.endLine = [] {};
  quiet.clearScreen = [] {};
  // Five days after the market's last trading day, in its starting year, so that a
  // run computes a few trading days; the draws come from the input's size.
  float header[3] = {26, 73, 72};  // startYear, startDay, lastMarketDay
  if (size >= 4 + 44) std::memcpy(header, data + 4 + 32, sizeof header);
  const int year = header[0] >= 0 && header[0] <= 99 ? 2000 + static_cast<int>(header[0]) : 2026;
  const int target = header[2] >= -4 && header[2] <= 360 ? static_cast<int>(header[2]) + 5 : 80;
  static constexpr int kDaysBefore[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
  int month = 1;
  while (month < 12 && kDaysBefore[month] < target) ++month;
  const ClockReading now{year, month, target - kDaysBefore[month - 1], 23, 30, 0, 84600};
  const RandomDraw draw = repeatableDraw(size);
  (void)runMaintenance({}, quiet, now, draw);
  return 0;
}
