#include "game/session/broker_message_display.h"

#include <optional>

#include "door/colours.h"
#include "door/terminal.h"
#include "market/market.h"
#include "market/market_transaction.h"
#include "market/records.h"
#include "platform/failure.h"

namespace {

// A missing message file holds no messages; it is neither created nor given a record 1 here.
std::optional<RecordFile> openMessages() {
  try {
    return openRecordFile(kBrokerMessagesFileName, kBrokerMessageRecordLength, OpenMode::existing);
  } catch (const Failure& f) {
    if (f.code == kFailFileNotFound) return std::nullopt;
    throw;
  }
}

// Marks the messages of `trader` in `file` shown and returns their texts.
std::vector<std::string> markShownIn(const RecordFile& file, int trader) {
  int highest = 0;
  if (auto header = readRecordBytes(file, 1)) highest = decodeCountHeader(*header).highestRecord;
  std::vector<std::string> texts;
  for (int n = 2; n <= highest; ++n) {
    auto bytes = readRecordBytes(file, n);
    if (!bytes) break;
    BrokerMessage message = decodeBrokerMessage(*bytes);
    if (message.trader != trader) continue;
    // Shown again at every log-on until maintenance frees it.
    texts.push_back(message.text);
    message.unread = 0;
    writeRecordBytes(file, n, encodeBrokerMessage(message));
  }
  return texts;
}

}  // namespace

std::vector<std::string> markBrokerMessagesShown(int trader) {
  std::vector<std::string> texts;
  changeMarketFiles([&] {
    if (std::optional<RecordFile> file = openMessages()) texts = markShownIn(*file, trader);
  });
  return texts;
}

void printBrokerMessages(DoorSession& s, const std::vector<std::string>& texts) {
  printLine(s, "Checking for messages from your broker...");
  for (const std::string& text : texts) printLine(s, "    " + text);
  if (texts.empty()) printLine(s, "  None received!", kDoorBlue);
}

void showBrokerMessages(DoorSession& s, int trader) { printBrokerMessages(s, markBrokerMessagesShown(trader)); }
