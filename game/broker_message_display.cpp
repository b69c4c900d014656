#include "game/broker_message_display.h"

#include "door/terminal.h"
#include "market/market_files.h"
#include "market/records.h"

void showBrokerMessages(DoorSession& s, int trader) {
  printLine(s, "Checking for messages from your broker...");
  // A missing message file is simply one without messages; nothing is written into its record 1.
  RecordFile file = openRecordFile(kBrokerMessagesFileName, kBrokerMessageRecordLength, OpenMode::createEmpty);
  int highest = 0;
  if (auto header = readRecordBytes(file, 1)) highest = decodeCountHeader(*header).highestRecord;
  bool anyShown = false;
  for (int n = 2; n <= highest; ++n) {
    auto bytes = readRecordBytes(file, n);
    if (!bytes) break;
    BrokerMessage message = decodeBrokerMessage(*bytes);
    if (message.trader != trader) continue;
    // Shown again at every log-on until maintenance frees it.
    printLine(s, "    " + message.text);
    message.unread = 0;
    writeRecordBytes(file, n, encodeBrokerMessage(message));
    anyShown = true;
  }
  closeRecordFile(file);
  if (!anyShown) printLine(s, "  None received!", 1);
}
