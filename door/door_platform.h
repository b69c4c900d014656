#pragma once
// What the door runs on: the caller's line, the sysop's console and keyboard,
// and the clock. Tests put in a clock of their own and a wait that moves it.

#include <deque>
#include <functional>
#include <memory>

#include "door/door_session.h"
#include "platform/clock.h"
#include "platform/console_keyboard.h"
#include "platform/console_screen.h"
#include "platform/serial_line.h"

struct DoorPlatform {
  ConsoleScreen console;
  ConsoleKeyboard keyboard;
  SerialLine line;
  bool lineOpen = false;
  KeyDecoder lineKeys{.pending = {}, .pendingSince = 0, .timeoutSeconds = kLineEscapeTimeoutSeconds};  // the caller's keys
  std::deque<Key> keysTyped;  // keys the sysop typed while output ran, for the next input
  std::string lineOutput;     // for the caller, gathered until the next flush
  double lastKeyLook = -1;    // monotonic seconds of the last look at the keyboard during output

  std::function<ClockReading()> clock = readClock;
  std::function<double()> keyClock = monotonicSeconds;  // times the caller's escape sequences
  std::function<SerialLine(int port, long bitsPerSecond)> openLine = openSerialLine;
  // Waits until input may be there or `seconds` pass; null: poll the keyboard and the line.
  std::function<void(double seconds)> wait;
  // Sleeps `seconds`; null: the system's sleep.
  std::function<void(double seconds)> pause;
};

// The console on the door's own standard input and output.
std::shared_ptr<DoorPlatform> makeTerminalPlatform();
DoorPlatform& platformOf(DoorSession& s);

ClockReading doorClock(DoorSession& s);
float doorSeconds(DoorSession& s);  // seconds since midnight
// Seconds from `reference` to `now`, across one midnight.
float secondsSince(float now, float reference);

// Both flush the door's output first.
void waitForInput(DoorSession& s, double seconds);
void pauseFor(DoorSession& s, double seconds);

// Output to the caller and the console is gathered and goes out when the door
// waits for input, pauses or ends (and whenever a few kilobytes are waiting),
// so a screen takes a few writes instead of one per coloured piece.
constexpr std::size_t kOutputFlushBytes = 4096;
void flushDoorOutput(DoorSession& s);
// Flushes the console when it holds kOutputFlushBytes or more.
void consoleOutputWritten(DoorSession& s);

// The caller's line as the door uses it (nothing happens when it is not open).
void sendToCaller(DoorSession& s, std::string_view bytes);
bool callerCharacterWaiting(DoorSession& s);
int readCallerByte(DoorSession& s);
// The caller's next key as a byte (a key that sends an escape sequence is
// taken whole: Delete as 127, the others dropped), or -1 while none is complete.
int readCallerKey(DoorSession& s);
bool carrierPresent(DoorSession& s);
