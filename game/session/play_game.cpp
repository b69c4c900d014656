#include "game/session/play_game.h"

#include "door/terminal.h"
#include "game/session/command_loop.h"
#include "game/session/farewell.h"
#include "game/session/log_on.h"

void playGame(DoorSession& s) {
  // First of all, so that F8, the time limits and the error trap end the call through it.
  s.farewell = farewell;
  GameState g{s, {}, 0, 0, {}, {}};
  logOn(g);
  commandLoop(g, PromptEntry::commandPromptAfterBlank);
}
