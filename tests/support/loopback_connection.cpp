#include "tests/support/loopback_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void refuse(const char* what) { throw std::runtime_error(std::string(what) + ": " + std::strerror(errno)); }

}  // namespace

LoopbackConnection openLoopbackConnection() {
  // The listener takes a port of the kernel's choosing and is gone before anything else can connect.
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) refuse("loopback listener");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // Port 0 in the zeroed address lets the kernel choose; getsockname then writes the chosen port
  // into address for connect to use.
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(listener);
    refuse("loopback listener");
  }
  LoopbackConnection c;
  c.client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (c.client < 0 || connect(c.client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(listener);
    refuse("loopback connect");
  }
  // An accepted socket does not inherit close-on-exec from the listener, so it is asked for here.
  c.server = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  close(listener);
  if (c.server < 0) refuse("loopback accept");
  return c;
}
