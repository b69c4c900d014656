/*
 * Shows the instructions file page by page, either straight away or after a yes/no question. The
 * file is read one line at a time, and a stop or nonstop answer is looked up in the game state as
 * the listing goes on.
 */
#include "game/info/instructions.h"

#include <fstream>
#include <string>

#include "door/colours.h"
#include "door/terminal.h"
#include "game/dialogue/paging.h"
#include "game/dialogue/yes_no_question.h"
#include "market/market.h"
#include "platform/failure.h"

namespace {
// Lines end in CR LF; a lone LF ends one too.
bool readTextLine(std::ifstream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  // The file is opened in binary mode, so the CR of a CR LF end is still there and has to be
  // removed here.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}
}  // namespace

void showInstructions(GameState& g) {
  DoorSession& s = g.session;
  printLine(s, "");
  std::ifstream in(findFileIgnoringCase(kInstructionsFileName), std::ios::binary);
  if (!in) throwFailure(kFailFileNotFound, std::string("File not found: ") + kInstructionsFileName);
  PageCounter counter{1, 22, 1};
  std::string line;
  // The stop answer is tested before reading, so an N at the pause ends the listing without
  // another line; that is why pauseListing's result is not used below.
  while (!stopAnswered(g) && readTextLine(in, line)) {
    printLine(s, line);
    if (counter.countLine() && !nonstopAnswered(g)) {
      pauseListing(g);
      counter.restart();
    }
  }
  in.close();
  printLine(s, "");
  continuePrompt(s);
}

void offerInstructions(GameState& g) {
  DoorSession& s = g.session;
  printPart(s, "Do you want instructions [");
  leaveYesNoKeys(s);
  readLine(s);
  // Only a one-letter yes, exactly as typed.
  if (s.inputLine == "Y" || s.inputLine == "y") showInstructions(g);
  s.typeAhead.clear();
}

PromptEntry instructionsCommand(GameState& g) {
  DoorSession& s = g.session;
  printLine(s, "Instructions...", kDoorWhite);
  offerInstructions(g);
  return PromptEntry::commandPromptAfterBlank;
}
