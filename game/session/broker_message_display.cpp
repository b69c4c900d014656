/*
 * Prints a trader's broker messages indented under a heading, or a line saying there are none.
 */
#include "game/session/broker_message_display.h"

#include "door/colours.h"
#include "door/terminal.h"
#include "market/broker_messages.h"

void printBrokerMessages(DoorSession& s, const std::vector<std::string>& texts) {
  printLine(s, "Checking for messages from your broker...");
  for (const std::string& text : texts) printLine(s, "    " + text);
  if (texts.empty()) printLine(s, "  None received!", kDoorBlue);
}

// Marking is an argument of the call, so it finishes before the heading is printed.
void showBrokerMessages(DoorSession& s, int trader) { printBrokerMessages(s, markBrokerMessagesShown(trader)); }
