#pragma once
// Random draws a test scripts: each expected range n with the value to return.

#include <deque>
#include <memory>
#include <utility>

#include "platform/random.h"

struct DrawScript {
  std::deque<std::pair<int, int>> steps;   // (n asked for, value returned)
  int unexpected = 0;                      // draws asked for past the script or with another n
  bool done() const { return steps.empty(); }
};

// A RandomDraw following `script`; a draw past its end returns n (the highest value).
RandomDraw scriptedDraw(const std::shared_ptr<DrawScript>& script);
