// A telnet node as a network service runs one: listens on 127.0.0.1, takes one
// connection, starts the given program on a fresh pseudo-terminal left in its
// default cooked mode (its standard input, output and controlling terminal),
// and passes bytes both ways until either side ends. The caller's bytes flow
// at once, so they meet the terminal still cooked while the program starts;
// the program is started with the signal keys' signals ignored, as a careful
// service does (nothing inside a program can act before it runs), and must
// keep byte 3 from ever becoming a signal from then on. The port it listens on is
// written to standard output first. Exit status: the program's, or 128 + the
// signal that ended it.
//   qx_telnet_node PROGRAM ARGS...

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <cstring>

namespace {

bool passOn(int from, int to) {
  char bytes[4096];
  ssize_t n = read(from, bytes, sizeof bytes);
  if (n <= 0) return false;
  for (ssize_t done = 0; done < n;) {
    ssize_t put = write(to, bytes + done, static_cast<std::size_t>(n - done));
    if (put <= 0) return false;
    done += put;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 1) != 0) return 3;
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  std::printf("port %d\n", ntohs(address.sin_port));
  std::fflush(stdout);
  int caller = accept(listener, nullptr, nullptr);
  if (caller < 0) return 4;
  close(listener);
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return 5;
  pid_t door = fork();
  if (door == 0) {
    // Ignored before the terminal becomes ours: from then on the caller's byte 3,
    // which may already be on its way, is the interrupt key of our own group.
    signal(SIGINT, SIG_IGN);
    signal(SIGQUIT, SIG_IGN);
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    for (int fd = 0; fd < 3; ++fd) dup2(slave, fd);
    close(slave);
    close(master);
    close(caller);
    execv(argv[1], argv + 1);
    _exit(127);
  }
  close(slave);
  for (;;) {
    pollfd set[2] = {{caller, POLLIN, 0}, {master, POLLIN, 0}};
    if (poll(set, 2, -1) < 0) continue;
    if ((set[0].revents & (POLLIN | POLLHUP | POLLERR)) && !passOn(caller, master)) break;  // the caller hung up
    if ((set[1].revents & (POLLIN | POLLHUP | POLLERR)) && !passOn(master, caller)) break;  // the program ended
  }
  close(caller);
  close(master);  // the program's terminal hangs up
  int status = 0;
  waitpid(door, &status, 0);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}
