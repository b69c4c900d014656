#pragma once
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
