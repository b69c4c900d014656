#include "platform/terminal_mode.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct SavedTerminal {
  int fd = -1;
  termios settings{};
};

// Fixed storage: the signal handlers read it, so nothing here allocates.
constexpr int kMaxTerminals = 4;
SavedTerminal savedTerminals[kMaxTerminals];
volatile sig_atomic_t savedCount = 0;

constexpr std::size_t kMaxResetBytes = 64;
char resetBytes[kMaxResetBytes];
volatile sig_atomic_t resetLength = 0;
volatile sig_atomic_t resetFd = -1;

volatile sig_atomic_t hangUp = 0;

// Written by the hang-up and termination handlers, so that a wait in poll()
// that began just before the signal still ends at once.
int wakePipe[2] = {-1, -1};

void wakeWaiter() {
  if (wakePipe[1] < 0) return;
  const int saved = errno;
  const char byte = 1;
  (void)!::write(wakePipe[1], &byte, 1);
  errno = saved;
}

void writeAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t n = ::write(fd, bytes, length);
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

// Async-signal-safe: write() and tcsetattr() only.
void restoreNow() {
  if (resetLength > 0 && resetFd >= 0) {
    writeAll(resetFd, resetBytes, static_cast<std::size_t>(resetLength));
    resetLength = 0;
  }
  for (int i = savedCount - 1; i >= 0; --i) tcsetattr(savedTerminals[i].fd, TCSANOW, &savedTerminals[i].settings);
}

void onFatalSignal(int sig) {
  restoreNow();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void onHangUp(int) {
  hangUp = 1;
  wakeWaiter();
}

volatile sig_atomic_t terminateSignal = 0;

// SIGTERM and SIGINT end the program at its next wait, as a hang-up does, so
// that no trade is cut off between its writes; asked a second time, at once.
void onTerminate(int sig) {
  if (terminateSignal != 0) onFatalSignal(sig);
  terminateSignal = sig;
  hangUp = 1;
  wakeWaiter();
}

}  // namespace

bool enterRawMode(int fd, SignalKeys signalKeys) {
  termios current{};
  if (!isatty(fd) || tcgetattr(fd, &current) != 0) return false;
  bool known = false;
  for (int i = 0; i < savedCount; ++i) known = known || savedTerminals[i].fd == fd;
  if (!known && savedCount < kMaxTerminals) {
    savedTerminals[savedCount].fd = fd;
    savedTerminals[savedCount].settings = current;
    savedCount = savedCount + 1;
  }
  termios raw = current;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  if (signalKeys == SignalKeys::off) raw.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return tcsetattr(fd, TCSANOW, &raw) == 0;
}

void restoreTerminals() {
  restoreNow();
  savedCount = 0;
}

void restoreTerminal(int fd) {
  for (int i = 0; i < savedCount; ++i) {
    if (savedTerminals[i].fd != fd) continue;
    tcsetattr(fd, TCSANOW, &savedTerminals[i].settings);
    for (int j = i + 1; j < savedCount; ++j) savedTerminals[j - 1] = savedTerminals[j];
    savedCount = savedCount - 1;
    return;
  }
}

void setConsoleResetBytes(int fd, std::string_view bytes) {
  resetLength = 0;
  std::size_t n = bytes.size() < kMaxResetBytes ? bytes.size() : kMaxResetBytes;
  std::memcpy(resetBytes, bytes.data(), n);
  resetFd = fd;
  resetLength = static_cast<sig_atomic_t>(n);
}

void clearConsoleResetBytes() { resetLength = 0; }

void installTerminalSignalHandlers() {
  if (wakePipe[0] < 0 && pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) wakePipe[0] = wakePipe[1] = -1;
  struct sigaction fatal {};
  fatal.sa_handler = onFatalSignal;
  sigemptyset(&fatal.sa_mask);
  for (int sig : {SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) sigaction(sig, &fatal, nullptr);

  struct sigaction terminate {};
  terminate.sa_handler = onTerminate;
  sigemptyset(&terminate.sa_mask);
  for (int sig : {SIGTERM, SIGINT}) sigaction(sig, &terminate, nullptr);

  // No SA_RESTART: a write blocked on a dead line returns, and the door sees the hang-up.
  struct sigaction hup {};
  hup.sa_handler = onHangUp;
  sigemptyset(&hup.sa_mask);
  sigaction(SIGHUP, &hup, nullptr);

  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGTTOU, SIG_IGN);  // restoring the terminal from a background group must not stop us
  std::signal(SIGXFSZ, SIG_IGN);  // a file past the size limit fails its write, which the error trap reports
}

void installEndAtOnceSignalHandlers() {
  struct sigaction fatal {};
  fatal.sa_handler = onFatalSignal;
  sigemptyset(&fatal.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &fatal, nullptr);
}

int signalWakeFd() { return wakePipe[0]; }

void drainSignalWake() {
  char bytes[64];
  while (wakePipe[0] >= 0 && ::read(wakePipe[0], bytes, sizeof bytes) > 0) {
  }
}

bool hangUpSignalled() { return hangUp != 0; }
void clearHangUpSignal() { hangUp = 0; }
int terminationSignalled() { return terminateSignal; }

void endAsTerminated() {
  const int sig = terminateSignal;
  if (sig == 0) return;
  restoreNow();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}
