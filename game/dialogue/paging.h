#pragma once
// The paging of long listings: the line counter, the page prompt and the
// pause between pages.

#include "game/dialogue/game_state.h"

// The line counter of a paged listing: each listing starts it at its own
// value, pauses when it reaches the page's last line and restarts it lower
// after a pause. After a Nonstop answer no pause restarts it, so it runs past
// the limit and never pauses again.
struct PageCounter {
  int count;
  int limit;
  int restartAt;

  // Counts one line; true when that line filled the page.
  bool countLine() { return ++count == limit; }
  void restart() { count = restartAt; }
};

// "More?  [Y]es  [n]o  [ns]Nonstop? "; leaves the upper-cased answer in inputLine.
void pagePrompt(GameState& g);
// True when the last line read from the caller was "NS" (no more pauses in this listing).
bool nonstopAnswered(const GameState& g);
// True when the last line read from the caller was "N" (the listing ends).
bool stopAnswered(const GameState& g);
// An empty line and the page prompt; true when the caller answered N.
bool pauseListing(GameState& g);
