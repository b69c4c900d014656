#include "door/key_wait.h"

#include "door/door_platform.h"
#include "door/line_input.h"
#include "door/supervision.h"
#include "door/sysop_keys.h"

namespace {

// The caller's next key with Enter settled, or -1.
int nextCallerByte(DoorSession& s) {
  for (int key = readCallerKey(s); key >= 0; key = readCallerKey(s)) {
    int byte = settleEnter(s.lineAfterCarriageReturn, key);
    if (byte >= 0) return byte;
  }
  return -1;
}

}  // namespace

CallKey waitForKey(DoorSession& s, KeyOrder order) {
  for (;;) {
    if (!s.localMode) testCarrier(s);
    supervisionTick(s);
    int byte = !s.localMode && order == KeyOrder::callerFirst ? nextCallerByte(s) : -1;
    if (byte >= 0) return {KeySource::remote, static_cast<unsigned char>(byte)};
    if (std::optional<unsigned char> key = nextLocalKey(s)) return {KeySource::local, *key};
    if (!s.localMode) {
      byte = nextCallerByte(s);
      if (byte >= 0) return {KeySource::remote, static_cast<unsigned char>(byte)};
      // A hang-up seen while reading ends the call now, not after the wait.
      testCarrier(s);
    } else {
      endCallIfConsoleGone(s);
    }
    waitForInput(s, secondsToNextTick(s));
  }
}
