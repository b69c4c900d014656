/*
 * Plays back draws from a shared script, counting surprises there for the test to check rather
 * than failing.
 */
#include "tests/support/scripted_draw.h"

RandomDraw scriptedDraw(const std::shared_ptr<DrawScript>& script) {
  return [script](int n) {
    if (script->steps.empty()) {
      ++script->unexpected;
      return n;
    }
    const auto [expected, value] = script->steps.front();
    script->steps.pop_front();
    // A step with another n is still used up and its value returned.
    if (expected != n) ++script->unexpected;
    return value;
  };
}
