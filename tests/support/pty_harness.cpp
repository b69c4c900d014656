#include "tests/support/pty_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "tests/support/loopback_connection.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

int remainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

void closeFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

void openTerminal(int& master, int& slave, int rows, int cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
  }
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  fcntl(master, F_SETFD, FD_CLOEXEC);
  fcntl(slave, F_SETFD, FD_CLOEXEC);
}

// In the child: `fd` becomes descriptor `target`, kept across exec.
void placeDescriptor(int fd, int target) {
  if (fd == target) {
    fcntl(fd, F_SETFD, 0);
  } else {
    dup2(fd, target);
  }
}

// libfaketime keeps a semaphore and a shared memory named after the pid of the
// first faked process, and removes them only when that process ends normally:
// a program killed, or one that execs another (prlimit), leaves them behind. A
// later process given the same pid then cannot create its own, and its
// children start on a clock of their own: under a file-size limit (which the
// creation needs a write for) that kills the program before main. The pid is
// ours alone from the fork to the reaping, so whatever carries it is left over.
void removeFakeTimeLeftovers(pid_t pid) {
  char semaphore[64];
  char memory[64];
  std::snprintf(semaphore, sizeof semaphore, "/dev/shm/sem.faketime_sem_%ld", static_cast<long>(pid));
  std::snprintf(memory, sizeof memory, "/dev/shm/faketime_shm_%ld", static_cast<long>(pid));
  unlink(semaphore);
  unlink(memory);
}

void reap(PtyRun& run, bool wait) {
  if (run.pid <= 0 || run.exited) return;
  int status = 0;
  pid_t r;
  do {
    r = waitpid(run.pid, &status, wait ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == run.pid) {
    run.exited = true;
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (run.fakeTime) removeFakeTimeLeftovers(run.pid);
  } else if (r < 0) {
    run.exited = true;
  }
}

// Reads whatever the terminal has; false when it has gone.
bool readAvailable(int fd, std::string& into) {
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      into.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

// Waits at most `ms` for output on either terminal and captures it.
void pump(PtyRun& run, int ms) {
  pollfd fds[2];
  int count = 0;
  if (run.consoleMaster >= 0) fds[count++] = {run.consoleMaster, POLLIN, 0};
  if (run.lineMaster >= 0) fds[count++] = {run.lineMaster, POLLIN, 0};
  if (count == 0) {
    if (ms > 0) poll(nullptr, 0, ms);
    return;
  }
  if (poll(fds, count, ms) <= 0) return;
  for (int i = 0; i < count; ++i) {
    if (fds[i].revents == 0) continue;
    if (fds[i].fd == run.consoleMaster) readAvailable(run.consoleMaster, run.console);
    if (fds[i].fd == run.lineMaster) readAvailable(run.lineMaster, run.line);
  }
}

// What the harness itself writes through a slave once the program has gone: a
// string no program here prints, so it marks the end of the program's output.
constexpr std::string_view kEndMark = "\033]qx-harness-end\a";

// The terminal hands a program's last output to its master a moment after the
// program has written it, maybe after it has ended, and later still on a busy
// machine. The slave passes on bytes in the order they were written, so once
// the program has gone, a mark written behind its output comes out after all
// of it: read until the mark, then take it out again.
bool drainUpToMark(PtyRun& run, int slave, int master, std::string& into) {
  constexpr int kPatienceMs = 20000;
  if (slave < 0 || master < 0) return true;
  const std::size_t from = into.size();
  pollfd room{slave, POLLOUT, 0};
  if (poll(&room, 1, 1000) != 1 || !(room.revents & POLLOUT)) return false;
  if (write(slave, kEndMark.data(), kEndMark.size()) != static_cast<ssize_t>(kEndMark.size())) return false;
  const auto deadline = Clock::now() + std::chrono::milliseconds(kPatienceMs);
  for (;;) {
    const std::size_t at = into.find(kEndMark, from);
    if (at != std::string::npos) {
      into.erase(at, kEndMark.size());
      return true;
    }
    if (remainingMs(deadline) == 0) return false;
    pump(run, std::min(remainingMs(deadline), 50));
  }
}

void drainAfterExit(PtyRun& run) {
  constexpr int kQuietMs = 50;
  if (run.drained) return;
  run.drained = true;
  const bool console = drainUpToMark(run, run.consoleSlave, run.consoleMaster, run.console);
  const bool line = drainUpToMark(run, run.lineSlave, run.lineMaster, run.line);
  if (console && line) return;
  // A terminal the mark could not pass: read until it stays quiet.
  std::size_t before = 0;
  do {
    before = run.console.size() + run.line.size();
    pump(run, kQuietMs);
  } while (run.console.size() + run.line.size() != before);
}

bool waitUntilDone(PtyRun& run, const std::function<bool()>& done, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (done()) return true;
    if (run.exited || remainingMs(deadline) == 0) {
      if (run.exited) {
        drainAfterExit(run);
      } else {
        pump(run, 0);
      }
      return done();
    }
    pump(run, std::min(remainingMs(deadline), 50));
    reap(run, false);
  }
}

bool waitFor(PtyRun& run, const std::string& buffer, std::string_view needle, int timeoutMs) {
  return waitUntilDone(run, [&] { return buffer.find(needle) != std::string::npos; }, timeoutMs);
}

void typeOn(PtyRun& run, int fd, std::string_view bytes) {
  if (fd < 0) throw std::runtime_error("typing on a terminal that is closed");
  const auto deadline = Clock::now() + std::chrono::milliseconds(kPatientWaitMs);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put > 0) {
      done += static_cast<std::size_t>(put);
      continue;
    }
    if (put < 0 && errno != EAGAIN && errno != EINTR) {
      throw std::runtime_error(std::string("typing: ") + std::strerror(errno));
    }
    if (remainingMs(deadline) == 0) throw std::runtime_error("typing: the program reads nothing");
    pump(run, 10);
  }
}

std::vector<std::string> childEnvironment(const PtyRunOptions& o, const std::string& linePath) {
  std::vector<std::pair<std::string, std::string>> settings = o.env;
  if (o.callerLine) settings.emplace_back(o.lineVariable, linePath);
  if (!o.fakeTime.empty()) {
    settings.emplace_back("LD_PRELOAD", kFakeTimeLibrary);
    settings.emplace_back("FAKETIME", "@" + o.fakeTime);
    settings.emplace_back("FAKETIME_DONT_RESET", "1");
    settings.emplace_back("DONT_FAKE_MONOTONIC", "1");
    // The sanitizers' allocator reads the clock while it holds its lock; libfaketime, not yet set
    // up, then allocates and the program hangs before main. Without timed releases it reads none.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string asanOptions = asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : "";
    settings.emplace_back("ASAN_OPTIONS", asanOptions + "allocator_release_to_os_interval_ms=-1");
  }
  std::vector<std::string> result;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const auto& [name, value] : settings) replaced = replaced || entry.rfind(name + "=", 0) == 0;
    for (const auto& name : o.unsetEnv) replaced = replaced || entry.rfind(name + "=", 0) == 0;
    if (!replaced) result.push_back(entry);
  }
  for (const auto& [name, value] : settings) result.push_back(name + "=" + value);
  return result;
}

}  // namespace

PtyRun::PtyRun(PtyRun&& other) noexcept { *this = std::move(other); }

PtyRun& PtyRun::operator=(PtyRun&& other) noexcept {
  if (this != &other) {
    stopPtyRun(*this);
    pid = std::exchange(other.pid, -1);
    consoleMaster = std::exchange(other.consoleMaster, -1);
    consoleSlave = std::exchange(other.consoleSlave, -1);
    lineMaster = std::exchange(other.lineMaster, -1);
    lineSlave = std::exchange(other.lineSlave, -1);
    linePath = std::move(other.linePath);
    console = std::move(other.console);
    line = std::move(other.line);
    exited = std::exchange(other.exited, false);
    exitStatus = std::exchange(other.exitStatus, -1);
    drained = std::exchange(other.drained, false);
    fakeTime = std::exchange(other.fakeTime, false);
  }
  return *this;
}

PtyRun::~PtyRun() { stopPtyRun(*this); }

namespace {

void defaultSignals() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT}) signal(sig, SIG_DFL);
}

// In the child: the console slave becomes the controlling terminal and stdin, stdout, stderr.
void takeConsole(int slave) {
  setsid();
  ioctl(slave, TIOCSCTTY, 0);
  dup2(slave, 0);
  dup2(slave, 1);
  dup2(slave, 2);
  defaultSignals();
}

}  // namespace

PtyRun startPtyFunction(const std::function<int()>& body, int rows, int cols) {
  PtyRun run;
  openTerminal(run.consoleMaster, run.consoleSlave, rows, cols);
  std::fflush(nullptr);
  run.pid = fork();
  if (run.pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (run.pid == 0) {
    takeConsole(run.consoleSlave);
    int status = 1;
    try {
      status = body();
    } catch (...) {
      status = 125;
    }
    _exit(status);
  }
  return run;
}

PtyRun startPtyRun(const PtyRunOptions& options) {
  PtyRun run;
  openTerminal(run.consoleMaster, run.consoleSlave, options.rows, options.cols);
  if (options.callerLine) {
    openTerminal(run.lineMaster, run.lineSlave, options.rows, options.cols);
    run.linePath = ttyname(run.lineSlave);
  } else if (options.socketLine != SocketLine::none) {
    const LoopbackConnection connection = openLoopbackConnection();
    run.lineMaster = connection.client;
    run.lineSlave = connection.server;
    fcntl(run.lineMaster, F_SETFL, fcntl(run.lineMaster, F_GETFL) | O_NONBLOCK);
  }
  if (options.consoleSettings) {
    termios settings{};
    tcgetattr(run.consoleSlave, &settings);
    options.consoleSettings(settings);
    tcsetattr(run.consoleSlave, TCSANOW, &settings);
  }
  const std::vector<std::string> env = childEnvironment(options, run.linePath);
  std::vector<char*> envp;
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(options.program.c_str()));
  for (const auto& a : options.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  run.fakeTime = !options.fakeTime.empty();
  // vfork: the child only sets up its descriptors and execs, so the test
  // process, large under the sanitizers, need not be copied for each program
  // it starts.
  run.pid = vfork();
  if (run.pid < 0) throw std::runtime_error(std::string("vfork: ") + std::strerror(errno));
  if (run.pid == 0) {
    if (options.socketLine == SocketLine::onStdio) {
      // As inetd starts a service: the connection on all three, no terminal.
      setsid();
      for (int fd : {0, 1, 2}) placeDescriptor(run.lineSlave, fd);
      defaultSignals();
    } else {
      takeConsole(run.consoleSlave);
      if (options.socketLine == SocketLine::handedOver) placeDescriptor(run.lineSlave, options.socketHandle);
    }
    if (!options.outputFile.empty()) {
      const int out = open(options.outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (out < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(126);
      close(out);
    }
    if (!options.fakeTime.empty()) removeFakeTimeLeftovers(getpid());
    if (!options.workDir.empty() && chdir(options.workDir.c_str()) != 0) {
      std::perror(options.workDir.c_str());
      _exit(126);
    }
    execve(options.program.c_str(), argv.data(), envp.data());
    std::perror(options.program.c_str());
    _exit(127);
  }
  return run;
}

void typeOnConsole(PtyRun& run, std::string_view bytes) { typeOn(run, run.consoleMaster, bytes); }
void typeOnLine(PtyRun& run, std::string_view bytes) { typeOn(run, run.lineMaster, bytes); }

bool waitForConsole(PtyRun& run, std::string_view needle, int timeoutMs) {
  return waitFor(run, run.console, needle, timeoutMs);
}
bool waitForLine(PtyRun& run, std::string_view needle, int timeoutMs) {
  return waitFor(run, run.line, needle, timeoutMs);
}
bool waitForConsoleInOrder(PtyRun& run, std::string_view first, std::string_view then, int timeoutMs) {
  return waitUntilDone(
      run,
      [&] {
        const std::size_t at = run.console.find(first);
        return at != std::string::npos && run.console.find(then, at + first.size()) != std::string::npos;
      },
      timeoutMs);
}

const std::string& consoleOutput(const PtyRun& run) { return run.console; }
const std::string& lineOutput(const PtyRun& run) { return run.line; }
std::string takeConsoleOutput(PtyRun& run) { return std::exchange(run.console, std::string()); }
std::string takeLineOutput(PtyRun& run) { return std::exchange(run.line, std::string()); }

void drainFor(PtyRun& run, int ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (remainingMs(deadline) > 0) pump(run, std::min(remainingMs(deadline), 50));
  pump(run, 0);
}

void hangUpLine(PtyRun& run) {
  pump(run, 0);
  closeFd(run.lineMaster);
  closeFd(run.lineSlave);
}

void hangUpConsole(PtyRun& run) {
  pump(run, 0);
  closeFd(run.consoleMaster);
  closeFd(run.consoleSlave);
}

int waitForExit(PtyRun& run, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    reap(run, false);
    if (run.exited) {
      drainAfterExit(run);
      return run.exitStatus;
    }
    if (remainingMs(deadline) == 0) {
      stopPtyRun(run);
      return -1;
    }
    pump(run, std::min(remainingMs(deadline), 20));
  }
}

void stopPtyRun(PtyRun& run) {
  if (run.pid > 0 && !run.exited) {
    kill(run.pid, SIGKILL);
    reap(run, true);
    if (!run.exited) run.exited = true;
    run.exitStatus = -1;
  }
  if (run.consoleMaster >= 0 || run.lineMaster >= 0) pump(run, 0);
  closeFd(run.consoleMaster);
  closeFd(run.consoleSlave);
  closeFd(run.lineMaster);
  closeFd(run.lineSlave);
}

std::string builtProgram(const std::string& name) { return std::string(QX_BUILD_DIR) + "/" + name; }
