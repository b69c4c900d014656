#pragma once
// What the sysop editor keeps for its whole session besides the door's session.

#include <string>

#include "door/door_session.h"
#include "game/dialogue/game_state.h"

struct EditorState {
  // The session, the open market and its lock, as the game's dialogue pieces want them.
  GameState game;
  int today = 0;  // DayNumber of the session's start

  explicit EditorState(DoorSession& s) : game{s, {}, 0, 0, {}, {}} {}
  DoorSession& session() { return game.session; }
  Market& market() { return game.market; }
};
