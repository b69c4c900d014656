#include "game/session/sysop_editor.h"

#include <cerrno>
#include <unistd.h>

#include <vector>

#include "door/colours.h"
#include "door/door_platform.h"
#include "door/terminal.h"
#include "game/dialogue/screen_pieces.h"
#include "game/dialogue/yes_no_question.h"
#include "platform/failure.h"
#include "platform/terminal_mode.h"

namespace {

// Run by this fixed name from the market directory, without a shell, so nothing
// the caller or the drop file says can change what is started.
constexpr const char* kEditorProgram = "./QXREPORT";
constexpr const char* kEditorName = "QXREPORT";

[[noreturn]] void startEditor(GameState& g) {
  if (access(kEditorProgram, X_OK) != 0) throwErrnoFailure(errno, kEditorName);
  if (g.marketLock) keepMarketLockAcrossExec(*g.marketLock);
  // The editor gets the terminals as the door found them; the caller's line stays open for it.
  DoorPlatform& p = platformOf(g.session);
  flushDoorOutput(g.session);
  consoleRelease(p.console);
  restoreTerminals();
  // The door's own command line goes on, so the editor reads the same drop file.
  std::vector<char*> arguments{const_cast<char*>(kEditorName)};
  for (std::string& word : g.session.arguments) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  execv(kEditorProgram, arguments.data());
  const int err = errno;
  enterRawMode(STDIN_FILENO);
  if (p.lineOpen) enterRawMode(p.line.readFd);
  throwErrnoFailure(err, kEditorName);
}

}  // namespace

PromptEntry sysopEditorCommand(GameState& g) {
  DoorSession& s = g.session;
  printPart(s, "Do you really wish to use the editor [");
  if (!answeredYes(g)) return PromptEntry::commandPrompt;
  printPart(s, "Loading The ");
  printGameName(s);
  printLine(s, "Editor...", kDoorWhite);
  startEditor(g);
}
