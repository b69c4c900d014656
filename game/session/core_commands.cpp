#include "game/session/core_commands.h"

#include <array>

#include "door/colours.h"
#include "door/terminal.h"
#include "game/dialogue/yes_no_question.h"
#include "game/session/broker_message_display.h"
#include "game/session/command_loop.h"
#include "game/session/farewell.h"
#include "game/session/financial_status.h"

namespace {

constexpr const char* kEditorMenuLine = "   E - Quarn Street [E]ditor";

constexpr std::array<const char*, 15> kMenuLines = {
    "   A - [A]nalyse history of issue",     "   B - [B]uy shares of a security",
    "   C - [C]urrent quotes for all shares", "   D - [D]isplay market statistics",
    "   G - [G]raphical history of issue",   "   I - [I]nformation about your account",
    "   M - [M]essages received from broker", "   N - [N]ews of financial interest",
    "   O - [O]ptions Market (QXOE)",        "   P - [P]ortfolio analysis",
    "   Q - [Q]uit Quarn Street Jorvo",      "   R - [R]ank players by ROR",
    "   S - [S]ell shares of a security",    "   X - Quarn Street e[X]change report",
    "   Z - playing instructions",
};

}  // namespace

void showMainMenu(DoorSession& s) {
  printLine(s, "Main menu commands:", kDoorRed);
  constexpr std::size_t kEditorPosition = 4;  // in letter order, after D
  for (std::size_t i = 0; i < kMenuLines.size(); ++i) {
    if (i == kEditorPosition && callerIsSysop(s)) printLine(s, kEditorMenuLine);
    printLine(s, kMenuLines[i]);
  }
}

PromptEntry mainMenuCommand(GameState& g) {
  showMainMenu(g.session);
  return PromptEntry::commandPromptAfterBlank;
}

PromptEntry financialStatusCommand(GameState& g) {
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
  farewell(s);
}
