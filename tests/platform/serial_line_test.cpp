/*
 * Tests the caller's line over its two kinds of carrier: a terminal device, played by a
 * pseudo-terminal, and a socket handed over as an open descriptor, played by a loopback
 * connection. Both go through the same send, read and carrier calls, and a lost peer has to show
 * as missing carrier, not as a failure. Telnet handling starts only after the peer has spoken it.
 * The last tests cover raw mode by itself and file lookup that ignores letter case.
 */
#include "platform/serial_line.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "platform/file_names.h"
#include "platform/terminal_mode.h"
#include "tests/support/loopback_connection.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/telnet_peer.h"

namespace serial_line_test {

// The slave plays the serial device and the master the far end of the cable. The pair owns both
// descriptors; a test that closes one early must set it to -1, or the destructor closes that
// number a second time.
struct PtyPair {
  int master = -1, slave = -1;
  PtyPair() { openpty(&master, &slave, nullptr, nullptr, nullptr); }
  ~PtyPair() {
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
  }
  // A single read that waits for data and returns at most 256 bytes; an error or the end of input
  // gives an empty string.
  std::string read() const {
    char bytes[256];
    ssize_t n = ::read(master, bytes, sizeof bytes);
    return n > 0 ? std::string(bytes, static_cast<std::size_t>(n)) : "";
  }
};

TEST(SerialLine, BindingsComeFromTheEnvironmentWithStdioTheDefault) {
  // Cleared first, so that a binding set in the surrounding environment cannot decide the result.
  unsetenv("QXJORVO_COM2");
  EXPECT_TRUE(lineBindingIsStdio(2));
  setenv("QXJORVO_COM2", "/dev/ttyUSB0", 1);
  EXPECT_EQ(lineBinding(2), "/dev/ttyUSB0");
  EXPECT_FALSE(lineBindingIsStdio(2));
  unsetenv("QXJORVO_COM2");
}

TEST(SerialLine, ADevicePathIsOpenedRawAtThePortSpeed) {
  PtyPair pty;
  // ttyname gives the path of the slave, so the line opens the device by name as it would a real
  // port.
  setenv("QXJORVO_COM1", ttyname(pty.slave), 1);
  SerialLine line = openSerialLine(1, 19200);
  // The binding is needed only while opening; removing it here keeps it from the other tests even
  // if an assertion below stops this one.
  unsetenv("QXJORVO_COM1");
  termios t{};
  ASSERT_EQ(tcgetattr(line.readFd, &t), 0);
  EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG));
  EXPECT_FALSE(t.c_oflag & OPOST);
  EXPECT_FALSE(t.c_iflag & ICRNL);
  // CSIZE is a mask of several bits, so the character size is compared as a whole and not tested
  // as a flag.
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  // No parity bit, and with HUPCL off the last close does not drop the modem lines and hang up on
  // the caller.
  EXPECT_FALSE(t.c_cflag & (PARENB | HUPCL));
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B19200));

  lineSend(line, "hello\r\n");
  EXPECT_EQ(pty.read(), "hello\r\n");  // no LF to CR LF translation
  EXPECT_FALSE(lineCharacterWaiting(line));
  EXPECT_EQ(lineReadByte(line), -1);  // reads never wait
  (void)!write(pty.master, "\rx", 2);
  pollfd arrived{line.readFd, POLLIN, 0};  // the terminal passes them on a moment later
  ASSERT_EQ(poll(&arrived, 1, 20000), 1);
  EXPECT_EQ(lineReadByte(line), '\r');
  EXPECT_EQ(lineReadByte(line), 'x');
  EXPECT_TRUE(lineCarrierPresent(line));

  close(pty.master);  // the other side hangs up
  pty.master = -1;
  EXPECT_FALSE(lineCarrierPresent(line));
  lineSend(line, "nobody");  // swallowed, no failure
  closeSerialLine(line);
}

TEST(SerialLine, ADeviceThatCannotBeOpenedIsACommPortFailure) {
  setenv("QXJORVO_COM1", "/nonexistent/ttyS9", 1);
  try {
    openSerialLine(1, 38400);
    ADD_FAILURE() << "opened";
  } catch (const Failure& f) {
    EXPECT_EQ(f.code, kFailDeviceUnavailable);
  }
  unsetenv("QXJORVO_COM1");
}

// The caller's end of a loopback connection, read with a deadline.
struct Caller {
  // Owns the descriptor it is given and closes it at the end of the test, unless hangUp did so
  // already.
  int fd = -1;
  explicit Caller(int end) : fd(end) {}
  ~Caller() {
    if (fd >= 0) close(fd);
  }
  // Collects until atLeast bytes are there, since a stream may deliver them in pieces. It can
  // return more, or fewer when 20 seconds pass without data or the connection ends.
  std::string read(std::size_t atLeast) const {
    std::string got;
    while (got.size() < atLeast) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20000) != 1) break;
      char bytes[256];
      ssize_t n = ::read(fd, bytes, sizeof bytes);
      if (n <= 0) break;
      got.append(bytes, static_cast<std::size_t>(n));
    }
    return got;
  }
  void type(const std::string& bytes) const { ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  void hangUp() {
    close(fd);
    fd = -1;
  }
};

// Waits until the line has something to take (or its peer has gone).
void waitForLineInput(const SerialLine& line) {
  pollfd p{line.readFd, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 20000), 1);
}

TEST(SerialLine, AHandedOverSocketIsTheLineAndSpeaksTelnetOnceThePeerDoes) {
  LoopbackConnection connection = openLoopbackConnection();
  Caller caller(connection.client);
  SerialLine line = serialLineOnHandle(connection.server);
  lineSend(line, "menu \xff\r\n");
  EXPECT_EQ(caller.read(8), "menu \xff\r\n");  // a decoded stream gets the bytes as they are

  // The request comes before the b, so reading one character must consume the request, answer it,
  // and still return the b.
  caller.type(telnet::kDoEcho + "b");
  waitForLineInput(line);
  EXPECT_EQ(lineReadByte(line), 'b');
  // Four commands of three bytes each make the 12.
  EXPECT_EQ(caller.read(12), telnet::kWillEcho + telnet::kWillSga + telnet::kWillBinary + telnet::kDoBinary);
  lineSend(line, "\xff");
  // Once telnet is on, 0xff starts a command, so a data byte of that value is sent twice. Before,
  // the same byte went out once.
  EXPECT_EQ(caller.read(2), "\xff\xff");
  close(connection.server);
}

TEST(SerialLine, APeerThatClosesIsALostCarrierAtOnceAfterItsLastBytes) {
  LoopbackConnection connection = openLoopbackConnection();
  Caller caller(connection.client);
  SerialLine line = serialLineOnHandle(connection.server);
  caller.type("ok");
  caller.hangUp();
  // POLLRDHUP reports the peer's close without reading anything, so both bytes are still queued
  // when the carrier is checked.
  pollfd closed{line.readFd, POLLRDHUP, 0};
  ASSERT_EQ(poll(&closed, 1, 20000), 1);
  EXPECT_TRUE(lineCarrierPresent(line));  // the bytes sent before the hang-up are taken first
  EXPECT_EQ(lineReadByte(line), 'o');
  EXPECT_EQ(lineReadByte(line), 'k');
  EXPECT_FALSE(lineCarrierPresent(line));  // nothing read, only the end of the stream seen
  close(connection.server);
}

TEST(SerialLine, SendingToAPeerThatHasGoneIsAHangUpAndNoFailure) {
  // By default SIGPIPE would end the whole test process at the first write to the broken
  // connection.
  std::signal(SIGPIPE, SIG_IGN);  // as the door has it
  LoopbackConnection connection = openLoopbackConnection();
  SerialLine line = serialLineOnHandle(connection.server);
  close(connection.client);
  // The first send after the close is answered with a reset; the next one fails with EPIPE.
  for (int sends = 0; sends < 200 && !line.hungUp; ++sends) {
    lineSend(line, "nobody");
    usleep(5000);
  }
  EXPECT_TRUE(line.hungUp);
  EXPECT_FALSE(lineCarrierPresent(line));
  close(connection.server);
}

TEST(SerialLine, AHandleThatIsNotOpenIsACommPortFailure) {
  // One value that can never be a descriptor, and one that could be but is not expected to be
  // open.
  for (int handle : {-1, 987}) {
    try {
      serialLineOnHandle(handle);
      ADD_FAILURE() << handle << " taken";
    } catch (const Failure& f) {
      EXPECT_EQ(f.code, kFailDeviceUnavailable) << handle;
      EXPECT_NE(std::string(f.what()).find(std::to_string(handle)), std::string::npos) << f.what();
    }
  }
}

TEST(SerialLine, AHandedOverTerminalIsMadeRaw) {
  PtyPair pty;
  SerialLine line = serialLineOnHandle(pty.slave);
  termios t{};
  ASSERT_EQ(tcgetattr(pty.slave, &t), 0);
  EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG));
  EXPECT_FALSE(line.telnet);
  // Taking the handle saved the terminal's settings, so they are put back while the descriptor is
  // still open.
  restoreTerminal(pty.slave);
}

TEST(TerminalMode, RawModeIsAPairThatComesBack) {
  PtyPair pty;
  termios before{};
  tcgetattr(pty.slave, &before);
  ASSERT_TRUE(enterRawMode(pty.slave));
  ASSERT_TRUE(enterRawMode(pty.slave));  // twice still saves the first settings
  termios raw{};
  tcgetattr(pty.slave, &raw);
  EXPECT_FALSE(raw.c_lflag & ICANON);
  restoreTerminal(pty.slave);
  termios after{};
  tcgetattr(pty.slave, &after);
  // Had the second enterRawMode saved the settings again, it would have saved raw ones, and these
  // comparisons would fail.
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  int notATerminal = open("/dev/null", O_RDONLY);
  EXPECT_FALSE(enterRawMode(notATerminal));
  close(notATerminal);
}

TEST(FileNames, FoundWithoutRegardToLetterCase) {
  ScratchFolder folder("names");
  std::string base = folder.path;
  ASSERT_EQ(system(("mkdir -p " + base + "/Node1 && touch " + base + "/Node1/door.sys " + base + "/QxOpen").c_str()), 0);
  // The relative names below are looked up from the current directory, so the test has to move
  // into the folder first.
  CurrentDirectoryGuard inFolder(base);
  // Directory and file name are matched one by one, each taking the spelling found on disk.
  EXPECT_EQ(findPathIgnoringCase("NODE1/DOOR.SYS"), "Node1/door.sys");
  EXPECT_EQ(findPathIgnoringCase("QXOPEN"), "QxOpen");
  EXPECT_EQ(findPathIgnoringCase("QXCLOSE"), "QXCLOSE");  // missing: kept as given
  EXPECT_EQ(findPathIgnoringCase(base + "/NODE1/DOOR.SYS"), base + "/Node1/door.sys");
  // The leading ./ is kept, while the doubled slash becomes a single one.
  EXPECT_EQ(findPathIgnoringCase("./node1//DOOR.sys"), "./Node1/door.sys");
}

}  // namespace serial_line_test
