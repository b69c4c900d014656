/*
 * Sorts the keys typed at the console into sysop keys, which act at once, and characters, which
 * become the program's input. Two paths read the same keyboard: nextLocalKey hands out one input
 * byte at a time, while takeSysopKeysBetweenSteps looks during output and queues characters in
 * keysTyped. That queue is emptied before the keyboard is read again, so typing keeps its order.
 */
#include "door/sysop_keys.h"

#include "door/call_end.h"
#include "door/colours.h"
#include "door/door_platform.h"
#include "door/line_input.h"
#include "door/local_screen.h"
#include "door/terminal.h"
#include "platform/terminal_mode.h"

namespace {

constexpr double kKeyLookSeconds = 0.05;

// Keeps a sysop key from acting again while its own output runs.
struct SysopKeyScope {
  DoorSession& s;
  explicit SysopKeyScope(DoorSession& session) : s(session) { ++s.sysopKeyDepth; }
  ~SysopKeyScope() { --s.sysopKeyDepth; }
};

// Acts on a sysop key; false for any other key.
bool actOnSysopKey(DoorSession& s, const Key& key) {
  switch (key.kind) {
    case KeyKind::f8:
      if (s.sysopKeysActive) {
        SysopKeyScope scope(s);
        sysopReturnToBbs(s);
      }
      // A sysop key that is switched off is still swallowed: true keeps it from reaching the
      // program as input.
      return true;
    case KeyKind::f9:
      if (s.sysopKeysActive) {
        SysopKeyScope scope(s);
        toggleLocalDisplay(s);
      }
      return true;
    case KeyKind::f10:
      if (s.chatKeyActive && !s.localMode) {
        SysopKeyScope scope(s);
        startChat(s);
      }
      return true;
    case KeyKind::ignored:
      return true;
    case KeyKind::character:
      break;
  }
  return false;
}

}  // namespace

std::optional<unsigned char> nextLocalKey(DoorSession& s) {
  DoorPlatform& p = platformOf(s);
  for (;;) {
    Key key;
    if (!p.keysTyped.empty()) {
      key = p.keysTyped.front();
      p.keysTyped.pop_front();
    } else if (std::optional<Key> read = readConsoleKey(p.keyboard)) {
      key = *read;
    } else {
      return std::nullopt;
    }
    if (actOnSysopKey(s, key)) continue;
    // A negative result means this key yields no input byte, so the loop goes on to the next one.
    int byte = settleEnter(s.keyAfterCarriageReturn, key.code);
    if (byte >= 0) return static_cast<unsigned char>(byte);
  }
}

void takeSysopKeysBetweenSteps(DoorSession& s) {
  // A sysop key's own messages go through print, which calls this function again; the depth test
  // stops that recursion.
  if (!s.sysopKeysActive || s.sysopKeyDepth > 0) return;
  DoorPlatform& p = platformOf(s);
  if (!keyboardActive(p.keyboard) && p.keyboard.decoder.pending.empty()) return;
  // A listing prints piece after piece: looking a few times a second is soon
  // enough for the sysop, where a look at every piece cost a system call each.
  const double now = monotonicSeconds();
  if (p.lastKeyLook >= 0 && now - p.lastKeyLook < kKeyLookSeconds) return;
  p.lastKeyLook = now;
  while (std::optional<Key> key = readConsoleKey(p.keyboard)) {
    if (key->kind == KeyKind::character) {
      p.keysTyped.push_back(*key);
    } else {
      actOnSysopKey(s, *key);
    }
  }
}

void sysopReturnToBbs(DoorSession& s) {
  printLine(s, "");
  printLine(s, "");
  printPart(s, "The Sysop ", kDoorWhite);
  printPart(s, "has requested that you ", kDoorYellow);
  printPart(s, "return ", kDoorCyan);
  printPart(s, "to ", kDoorYellow);
  printLine(s, "the BBS . . .", kDoorRed);
  runFarewell(s);
}

void toggleLocalDisplay(DoorSession& s) {
  ConsoleScreen& c = localScreen(s);
  if (s.displayOn) {
    s.displayOn = false;
    consoleSetScrollRegion(c, 1, kConsoleRows);
    consoleClear(c);
    return;
  }
  // Set before clearScreen, which draws the status line only when the screen is shown locally.
  s.displayOn = true;
  clearScreen(s);
  consoleOnlyLine(s, "[Screen Display On]");
  consoleOnlyLine(s, "");
}

void endCallIfConsoleGone(DoorSession& s) {
  if (!s.localMode) return;
  const ConsoleKeyboard& k = platformOf(s).keyboard;
  // The gone flag counts only with an open descriptor; a hang-up signal ends the call either way.
  if ((k.fd >= 0 && k.gone) || hangUpSignalled()) endCall(s);
}
