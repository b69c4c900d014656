/*
 * Sets up a door session whose line, keyboard, console and clock are all held by the test. What
 * the test types goes into a socket or pipe that the platform reads, and console output collects
 * in a string. The platform's callbacks read and change the FakeDoor's own fields, so time passes
 * only when the door waits or pauses, or when the test sets it. Taking output flushes the door
 * first.
 */
#include "tests/support/fake_door.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "door/call_end.h"
#include "door/colours.h"
#include "platform/input_wait.h"

namespace {

ClockReading readingAt(double seconds) {
  // Past midnight the time of day wraps while the date stays put: 86405 seconds reads as 00:00:05.
  double s = seconds;
  while (s >= 86400) s -= 86400;
  ClockReading c;
  c.year = 1993;
  c.month = 12;
  c.day = 21;
  c.secondsSinceMidnight = s;
  // The fraction is dropped for the parts: 36061.5 gives 10:01:01.
  int whole = static_cast<int>(s);
  c.hour = whole / 3600;
  c.minute = whole / 60 % 60;
  c.second = whole % 60;
  return c;
}

std::string drain(int fd) {
  std::string out;
  char block[4096];
  for (;;) {
    // A zero timeout takes what has already arrived and returns instead of blocking when the line
    // is quiet.
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) return out;
    ssize_t n = ::read(fd, block, sizeof block);
    if (n <= 0) return out;
    out.append(block, static_cast<std::size_t>(n));
  }
}

}  // namespace

FakeDoor::FakeDoor(FakeDoorOptions options) : clockSeconds(options.clockSeconds), waitStep(options.waitStep) {
  std::signal(SIGPIPE, SIG_IGN);  // as the door has it: a closed line shows as a failed write
  auto p = std::make_shared<DoorPlatform>();
  // The callbacks hold this, so the FakeDoor must stay where it was built for as long as the
  // platform is used.
  p->console.sink = [this](std::string_view bytes) { console.append(bytes); };
  p->clock = [this] { return readingAt(clockSeconds); };
  p->keyClock = [this] { return keySeconds; };
  // Captured as a raw pointer: a shared one stored inside the platform's own callback would keep
  // the platform alive for good.
  p->wait = [this, p = p.get()](double seconds) {
    ++waits;
    // A lone Esc of the sysop's settles by real time, the caller's by the time the door waits for its next byte.
    if (!p->keyboard.decoder.pending.empty()) sleepSeconds(kEscapeTimeoutSeconds);
    // The two clocks move apart: a wait of 0.1 seconds adds 0.1 here but a whole waitStep, 1 by
    // default, to the session's clock. The test's onWait runs last and sees both new times.
    keySeconds += seconds;
    clockSeconds += waitStep;
    if (onWait) onWait();
  };
  p->pause = [this](double seconds) { clockSeconds += seconds; };

  int keys[2];
  if (pipe(keys) == 0) {
    p->keyboard.fd = keys[0];
    keyboardFd = keys[1];
  }
  if (options.remote) {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) == 0) {
      // One end of the pair serves both directions of the line; the test keeps the other.
      p->line = serialLineOnFds(pair[0], pair[0]);
      p->line.ownsFds = true;
      p->lineOpen = true;
      callerFd = pair[1];
    }
  }
  s.platform = p;
  s.bbsName = "Test BBS";
  s.fullName = "John Smith               ";
  s.firstName = "John";
  s.lastName = "Smith";
  s.comPort = options.remote ? "1" : "0";
  s.connectSpeed = options.remote ? "38400" : "LOCAL";
  s.localMode = !options.remote;
  s.ansiMode = options.ansi;
  s.displayOn = options.displayOn;
  buildColourTables(s);
  s.startClock = "10:00:00";
  s.startSeconds = static_cast<float>(readingAt(clockSeconds).secondsSinceMidnight);
  s.lastKeySeconds = s.startSeconds;
  s.minutesLeft = 60;
  s.secondsAllowed = 3600 - 120;
  s.sysopKeysActive = true;
  s.lastClockMinute = "10:00:00";  // the status clock is up to date
}

FakeDoor::~FakeDoor() {
  DoorPlatform& p = platformOf(s);
  if (p.lineOpen) closeSerialLine(p.line);
  if (p.keyboard.fd >= 0) ::close(p.keyboard.fd);
  if (keyboardFd >= 0) ::close(keyboardFd);
  if (callerFd >= 0) ::close(callerFd);
}

void FakeDoor::typeOnLine(const std::string& bytes) {
  if (callerFd >= 0) (void)!::write(callerFd, bytes.data(), bytes.size());
}

void FakeDoor::typeOnKeyboard(const std::string& bytes) {
  if (keyboardFd >= 0) (void)!::write(keyboardFd, bytes.data(), bytes.size());
}

// The door gathers its output until it waits; what a test takes is what the door would send now.
std::string FakeDoor::takeLine() {
  flushDoorOutput(s);
  return callerFd >= 0 ? drain(callerFd) : "";
}

std::string FakeDoor::takeConsole() {
  flushDoorOutput(s);
  std::string out;
  out.swap(console);
  return out;
}

void FakeDoor::hangUp() {
  if (callerFd >= 0) ::close(callerFd);
  // With -1 here, later typing does nothing, takeLine returns an empty string and the destructor
  // does not close the number twice.
  callerFd = -1;
}

int runToEnd(const std::function<void()>& step) {
  try {
    step();
  } catch (const CallEnded& end) {
    // Only CallEnded is caught; another exception passes through to the test.
    return end.exitStatus;
  }
  return -1;
}
