#include "game/session/broker_message_display.h"

#include <optional>

#include "door/colours.h"
#include "door/terminal.h"
#include "market/market_files.h"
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

// Marks and prints the messages of `trader`; returns how many there were.
int showMessagesIn(DoorSession& s, const RecordFile& file, int trader) {
  int highest = 0;
  if (auto header = readRecordBytes(file, 1)) highest = decodeCountHeader(*header).highestRecord;
  int shown = 0;
  for (int n = 2; n <= highest; ++n) {
    auto bytes = readRecordBytes(file, n);
    if (!bytes) break;
    BrokerMessage message = decodeBrokerMessage(*bytes);
    if (message.trader != trader) continue;
    // Shown again at every log-on until maintenance frees it.
    printLine(s, "    " + message.text);
    message.unread = 0;
    writeRecordBytes(file, n, encodeBrokerMessage(message));
    ++shown;
  }
  return shown;
}

}  // namespace

void showBrokerMessages(DoorSession& s, int trader) {
  printLine(s, "Checking for messages from your broker...");
  int shown = 0;
  if (std::optional<RecordFile> file = openMessages()) {
    shown = showMessagesIn(s, *file, trader);
    closeRecordFile(*file);
  }
  if (shown == 0) printLine(s, "  None received!", kDoorBlue);
}
