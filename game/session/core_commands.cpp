/*
 * Provides the actions for the help menu, the account summary, the broker's messages and quitting.
 * The first three print their text and ask for a blank line before the next prompt; quitting goes
 * back to the prompt or ends the call.
 */
#include "game/session/core_commands.h"

#include "door/colours.h"
#include "door/terminal.h"
#include "game/dialogue/yes_no_question.h"
#include "game/session/broker_message_display.h"
#include "game/session/command_loop.h"
#include "game/session/command_table.h"
#include "game/session/farewell.h"
#include "game/session/financial_status.h"

void showMainMenu(DoorSession& s) {
  printLine(s, "Main menu commands:", kDoorRed);
  const bool sysop = callerIsSysop(s);
  for (const CommandEntry& command : commandTable()) {
    if (command.helpLine != nullptr && (sysop || !command.sysopOnly)) printLine(s, command.helpLine);
  }
}

PromptEntry mainMenuCommand(GameState& g) {
  showMainMenu(g.session);
  return PromptEntry::commandPromptAfterBlank;
}

PromptEntry financialStatusCommand(GameState& g) {
  // The command prompt has just read g.trader again, so it is not read here.
  showFinancialStatus(g);
  return PromptEntry::commandPromptAfterBlank;
}

PromptEntry brokerMessagesCommand(GameState& g) {
  showBrokerMessages(g.session, g.traderRecord);
  return PromptEntry::commandPromptAfterBlank;
}

PromptEntry quitCommand(GameState& g) {
  DoorSession& s = g.session;
  printPart(s, "Quit...", kDoorWhite);
  printPart(s, "Are you sure [");
  if (!answeredYes(g)) return PromptEntry::commandPrompt;
  showScreenFile(s, "QXCLOSE");
  readCommandWord(s);  // on the screen's "] To Continue..."; the answer does not matter
  // This does not return, which is why no PromptEntry follows.
  farewell(s);
}
