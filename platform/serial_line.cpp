#include "platform/serial_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "platform/failure.h"
#include "platform/terminal_mode.h"

namespace {

speed_t speedConstant(long bitsPerSecond) {
  switch (bitsPerSecond) {
    case 300: return B300;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 921600: return B921600;
    default: return B0;
  }
}

[[noreturn]] void lineFailure(const std::string& what, int err) {
  throwFailure(kFailDeviceUnavailable, what + ": " + std::string(strerror(err)));
}

void setUpDevice(int fd, long bitsPerSecond, const std::string& path) {
  if (!isatty(fd)) return;  // a plain file or socket has no line settings
  if (!enterRawMode(fd)) lineFailure("cannot set up " + path, errno);
  termios t{};
  if (tcgetattr(fd, &t) != 0) lineFailure("cannot read the settings of " + path, errno);
  // Receiver on, modem lines not tied to the door's life: closing the port must
  // not hang up the modem the BBS goes on using.
  t.c_cflag |= CREAD | CLOCAL;
  t.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
  t.c_iflag &= ~static_cast<tcflag_t>(IXOFF | INPCK);
  speed_t speed = speedConstant(bitsPerSecond);
  if (speed != B0) {
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
  }
  if (tcsetattr(fd, TCSANOW, &t) != 0) lineFailure("cannot set up " + path, errno);
}

// Writes all of `bytes` (in one write unless the system takes part of it); a
// line whose other side has gone is marked hung up.
void writeAll(SerialLine& line, std::string_view bytes) {
  while (!bytes.empty() && !line.hungUp) {
    ssize_t n = ::write(line.writeFd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR && !hangUpSignalled()) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && !hangUpSignalled()) {
      // A descriptor handed over non-blocking: wait for room, as a blocking write would.
      pollfd room{line.writeFd, POLLOUT, 0};
      poll(&room, 1, 1000);
      continue;
    }
    const bool goneOrStopped = errno == EIO || errno == EPIPE || errno == ECONNRESET || errno == EINTR ||
                               errno == EAGAIN || errno == EWOULDBLOCK;  // the last three: a hang-up signal came
    if (n < 0 && !goneOrStopped) {
      lineFailure("cannot send to the caller", errno);
    }
    line.hungUp = true;
  }
}

void sendWaitingTelnet(SerialLine& line) {
  if (!line.telnet || line.telnet->toPeer.empty()) return;
  std::string bytes;
  bytes.swap(line.telnet->toPeer);
  writeAll(line, bytes);
}

// Reads what is there without waiting; notes a hang-up.
void fillReceived(SerialLine& line) {
  if (line.readFd < 0 || line.hungUp) return;
  pollfd p{line.readFd, POLLIN, 0};
  if (poll(&p, 1, 0) <= 0) return;
  if (p.revents & POLLIN) {
    char bytes[512];
    ssize_t n = ::read(line.readFd, bytes, sizeof bytes);
    if (n > 0) {
      std::string_view got(bytes, static_cast<std::size_t>(n));
      if (line.telnet) {
        telnetReceive(*line.telnet, got, line.received);
        sendWaitingTelnet(line);
      } else {
        line.received.append(got);
      }
      return;
    }
    if (n == 0 || (errno != EINTR && errno != EAGAIN)) line.hungUp = true;
    return;
  }
  if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) line.hungUp = true;
}

}  // namespace

std::string lineBinding(int port) {
  const char* value = std::getenv(port == 2 ? "QXJORVO_COM2" : "QXJORVO_COM1");
  if (value == nullptr || *value == '\0') return "stdio";
  return value;
}

bool lineBindingIsStdio(int port) { return lineBinding(port) == "stdio"; }

SerialLine openSerialLine(int port, long bitsPerSecond) {
  std::string binding = lineBinding(port);
  if (binding == "stdio") {
    SerialLine line = serialLineOnFds(STDIN_FILENO, STDOUT_FILENO);
    line.onStdio = true;
    if (isSocket(STDIN_FILENO)) {
      // Started for a network connection (inetd style): nothing stands
      // between the door and the caller's client, so the door speaks telnet.
      line.telnet = makeTelnetStream(TelnetStart::atOnce);
      sendWaitingTelnet(line);
      return line;
    }
    // A BBS hands over its pseudo-terminal cooked: CR would arrive as LF and
    // every line would be echoed twice.
    enterRawMode(STDIN_FILENO);
    enterRawMode(STDOUT_FILENO);
    return line;
  }
  // Only a terminal device is a line: a setting naming a file, a folder or
  // any other device is refused before it is opened, so nothing of the call
  // can be written into it.
  struct stat info {};
  if (::stat(binding.c_str(), &info) != 0) lineFailure("cannot open " + binding, errno);
  if (!S_ISCHR(info.st_mode)) throwFailure(kFailDeviceUnavailable, binding + " is not a terminal device");
  int fd = ::open(binding.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) lineFailure("cannot open " + binding, errno);
  if (!isatty(fd)) {
    ::close(fd);
    throwFailure(kFailDeviceUnavailable, binding + " is not a terminal device");
  }
  // Opened without waiting for carrier; from here on reads are polled and writes may wait.
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  setUpDevice(fd, bitsPerSecond, binding);
  SerialLine line = serialLineOnFds(fd, fd);
  line.ownsFds = true;
  return line;
}

SerialLine serialLineOnFds(int readFd, int writeFd) {
  SerialLine line;
  line.readFd = readFd;
  line.writeFd = writeFd;
  int status = 0;
  line.hasModemLines = ioctl(readFd, TIOCMGET, &status) == 0;
  return line;
}

SerialLine serialLineOnHandle(int fd) {
  if (fd < 0 || fcntl(fd, F_GETFL) < 0) {
    throwFailure(kFailDeviceUnavailable, "the caller's line, handle " + std::to_string(fd) + ", is not open");
  }
  SerialLine line = serialLineOnFds(fd, fd);
  if (isSocket(fd)) {
    line.telnet = makeTelnetStream(TelnetStart::whenPeerNegotiates);
  } else {
    enterRawMode(fd);
  }
  return line;
}

bool isSocket(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode);
}

void lineSend(SerialLine& line, std::string_view bytes) {
  if (line.writeFd < 0 || line.hungUp) return;
  if (!line.telnet) {
    writeAll(line, bytes);
    return;
  }
  telnetSend(*line.telnet, bytes);
  sendWaitingTelnet(line);
}

bool lineCharacterWaiting(SerialLine& line) {
  if (line.received.empty()) fillReceived(line);
  return !line.received.empty();
}

int lineReadByte(SerialLine& line) {
  if (!lineCharacterWaiting(line)) return -1;
  unsigned char c = static_cast<unsigned char>(line.received[0]);
  line.received.erase(0, 1);
  return c;
}

bool lineCarrierPresent(SerialLine& line) {
  // A SIGHUP is how a BBS ends a door, whatever the line.
  if (line.readFd < 0 || hangUpSignalled()) return false;
  if (line.hasModemLines) {
    int status = 0;
    if (ioctl(line.readFd, TIOCMGET, &status) != 0) return false;
    return (status & TIOCM_CAR) != 0;
  }
  if (line.hungUp) return false;
  // Bytes the caller sent before hanging up are still taken in first.
  if (!line.received.empty()) return true;
  // A socket whose peer has closed shows only POLLRDHUP (and POLLIN) until it is read.
  pollfd p{line.readFd, POLLRDHUP, 0};
  if (poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL))) fillReceived(line);
  return !line.hungUp;
}

void closeSerialLine(SerialLine& line) {
  if (line.ownsFds && line.readFd >= 0) {
    tcdrain(line.readFd);
    restoreTerminal(line.readFd);
    ::close(line.readFd);
  }
  line.readFd = line.writeFd = -1;
  line.ownsFds = false;
}
