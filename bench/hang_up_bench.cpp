// Times a hang-up: from the caller's side closing the line to the door's
// exit, for each kind of line (a terminal device, a connection on standard
// input, a connection handed over at a descriptor), against the same
// harness's time for /bin/cat on a connection, which ends at the end of its
// input. The door is the framework's probe game waiting at its prompt.
//
//   qx_hang_up_bench [rounds]

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/pty_harness.h"

namespace {

using Clock = std::chrono::steady_clock;

struct LineKind {
  const char* name;
  bool door;
  bool device;
  SocketLine socket;
};

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

void writeCallFiles(const std::string& folder) {
  writeFile(folder + "/qx.cfg", "Probe\r\nDOOR.SYS\r\nBench Board\r\n");
  std::string door;
  for (int n = 1; n <= 35; ++n) {
    door += (n == 1 ? "COM1:" : n == 2 || n == 5 ? "38400" : n == 10 ? "JOHN SMITH" : n == 19 ? "60" : "X") +
            std::string("\r\n");
  }
  writeFile(folder + "/DOOR.SYS", door);
}

double hangUpMilliseconds(const LineKind& kind, const std::string& folder) {
  PtyRunOptions o;
  o.workDir = folder;
  o.unsetEnv = {"QXJORVO_COM1"};
  o.socketLine = kind.socket;
  o.callerLine = kind.device;
  if (kind.door) {
    o.program = builtProgram("qx_door_probe");
    o.args = {"qx.cfg"};
    if (kind.socket == SocketLine::handedOver) o.env = {{"QX_PROBE_LINE_HANDLE", std::to_string(o.socketHandle)}};
  } else {
    o.program = "/bin/cat";
  }
  PtyRun run = startPtyRun(o);
  if (kind.door && !waitForLine(run, "]? ")) {
    std::fprintf(stderr, "%s: the probe did not reach its prompt\n", kind.name);
    std::exit(1);
  }
  if (!kind.door) {
    typeOnLine(run, "ready\n");
    waitForLine(run, "ready\n");
  }
  const Clock::time_point closed = Clock::now();
  hangUpLine(run);
  // Blocking in waitpid sees the exit the moment it happens (the harness's own wait polls).
  int status = 0;
  if (waitpid(run.pid, &status, 0) != run.pid) {
    std::fprintf(stderr, "%s: lost the program\n", kind.name);
    std::exit(1);
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - closed).count();
  run.exited = true;
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (run.exitStatus != 0) {
    std::fprintf(stderr, "%s: exit status %d\n", kind.name, run.exitStatus);
    std::exit(1);
  }
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const std::string folder = std::filesystem::temp_directory_path() / ("qx-hang-up-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  writeCallFiles(folder);
  const LineKind kinds[] = {
      {"floor: /bin/cat, connection on stdin", false, false, SocketLine::onStdio},
      {"door, terminal device line", true, true, SocketLine::none},
      {"door, connection on stdin (telnet)", true, false, SocketLine::onStdio},
      {"door, connection handed over", true, false, SocketLine::handedOver},
  };
  std::printf("%d rounds each, milliseconds from the caller's close to the exit\n", rounds);
  for (const LineKind& kind : kinds) {
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) ms.push_back(hangUpMilliseconds(kind, folder));
    std::sort(ms.begin(), ms.end());
    std::printf("%-40s median %6.1f  max %6.1f\n", kind.name, ms[ms.size() / 2], ms.back());
  }
  std::filesystem::remove_all(folder);
  return 0;
}
