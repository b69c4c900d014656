/*
 * Carries input and output between the session and its devices: the caller's line, the sysop's
 * console and keyboard, and the clock. Functions that take a session reach these through
 * platformOf, which puts in a terminal platform when the session has none. Output gathers in one
 * buffer for the caller and one for the console, and both kinds of wait flush them first, so a
 * prompt is out before the door blocks. The caller's bytes pass through a key decoder before they
 * count as keys.
 */
#include "door/door_platform.h"

#include <unistd.h>

#include "platform/cp437.h"
#include "platform/input_wait.h"
#include "platform/terminal_mode.h"

namespace {

constexpr float kSecondsPerDay = 86400;

}  // namespace

std::shared_ptr<DoorPlatform> makeTerminalPlatform() {
  auto p = std::make_shared<DoorPlatform>();
  p->console.fd = STDOUT_FILENO;
  p->console.utf8 = localeIsUtf8();
  p->keyboard.fd = STDIN_FILENO;
  return p;
}

DoorPlatform& platformOf(DoorSession& s) {
  if (!s.platform) s.platform = makeTerminalPlatform();
  return *s.platform;
}

ClockReading doorClock(DoorSession& s) { return platformOf(s).clock(); }

float doorSeconds(DoorSession& s) { return static_cast<float>(doorClock(s).secondsSinceMidnight); }

float secondsSince(float now, float reference) {
  float d = now - reference;
  // A reading below the reference means midnight has passed: from 86390 to 5 gives -86385, and
  // adding 86400 makes it 15 seconds.
  if (now < reference) d += kSecondsPerDay;
  return d;
}

void flushDoorOutput(DoorSession& s) {
  DoorPlatform& p = platformOf(s);
  if (!p.lineOutput.empty()) {
    // With the line closed, gathered bytes are dropped, not kept for a later line.
    if (p.lineOpen) lineSend(p.line, p.lineOutput);
    p.lineOutput.clear();
  }
  consoleFlush(p.console);
}

void consoleOutputWritten(DoorSession& s) {
  DoorPlatform& p = platformOf(s);
  if (p.console.buffer.size() >= kOutputFlushBytes) consoleFlush(p.console);
}

void waitForInput(DoorSession& s, double seconds) {
  flushDoorOutput(s);
  DoorPlatform& p = platformOf(s);
  // An unfinished escape sequence shortens the wait to the moment it settles: asked for 1 second,
  // with settle times of -1 and 0.3, the door waits 0.3. A negative time changes nothing. Each
  // decoder is measured by its own clock.
  for (double settle : {secondsUntilKeySettles(p.keyboard.decoder, monotonicSeconds()),
                        secondsUntilKeySettles(p.lineKeys, p.keyClock())}) {
    if (settle >= 0 && settle < seconds) seconds = settle;
  }
  if (p.wait) {
    p.wait(seconds);
    return;
  }
  int keyboardFd = keyboardActive(p.keyboard) ? p.keyboard.fd : -1;
  // A line that has hung up is left out, since poll reports such a descriptor at once and the wait
  // would no longer block.
  int lineFd = p.lineOpen && !p.line.hungUp ? p.line.readFd : -1;
  waitForReadable({keyboardFd, lineFd, signalWakeFd()}, seconds);
  drainSignalWake();
}

void pauseFor(DoorSession& s, double seconds) {
  flushDoorOutput(s);
  DoorPlatform& p = platformOf(s);
  if (p.pause) {
    p.pause(seconds);
  } else {
    sleepSeconds(seconds);
  }
}

void sendToCaller(DoorSession& s, std::string_view bytes) {
  DoorPlatform& p = platformOf(s);
  if (!p.lineOpen || bytes.empty()) return;
  // Only when asked: a caller's terminal takes code page 437 as it is.
  p.lineOutput.append(s.lineUtf8 ? cp437ToUtf8(bytes) : std::string(bytes));
  if (p.lineOutput.size() >= kOutputFlushBytes) {
    lineSend(p.line, p.lineOutput);
    p.lineOutput.clear();
  }
}

bool callerCharacterWaiting(DoorSession& s) {
  DoorPlatform& p = platformOf(s);
  return p.lineOpen && lineCharacterWaiting(p.line);
}

int readCallerByte(DoorSession& s) {
  DoorPlatform& p = platformOf(s);
  return p.lineOpen ? lineReadByte(p.line) : -1;
}

int readCallerKey(DoorSession& s) {
  DoorPlatform& p = platformOf(s);
  for (;;) {
    while (callerCharacterWaiting(s)) {
      const char byte = static_cast<char>(readCallerByte(s));
      feedKeyBytes(p.lineKeys, std::string_view(&byte, 1), p.keyClock());
    }
    std::optional<Key> key = takeKey(p.lineKeys, p.keyClock());
    if (!key) return -1;
    // The caller's function keys are no sysop keys.
    if (key->kind == KeyKind::character) return key->code;
  }
}

bool carrierPresent(DoorSession& s) {
  DoorPlatform& p = platformOf(s);
  return p.lineOpen && lineCarrierPresent(p.line);
}
