#pragma once
// The caller's line. Port 1 and port 2 are bound by the settings
// QXJORVO_COM1 and QXJORVO_COM2: the path of a terminal device (a serial
// port, a USB adapter, a pseudo-terminal; nothing else), or "stdio" (the default), the door's own
// standard input and output, which is how a BBS hands a caller to a native
// door. Every send is one write; reads never wait.
//
// A socket as the line (one the BBS hands over, or standard input when the
// door is started for a network connection) carries a telnet stream
// (platform/telnet_stream.h). The end of the stream, EIO or EPIPE on any line
// is a hang-up.

#include <memory>
#include <string>
#include <string_view>

#include "platform/telnet_stream.h"

struct SerialLine {
  int readFd = -1;
  int writeFd = -1;
  bool onStdio = false;
  bool ownsFds = false;      // opened here, closed here
  bool hasModemLines = false;  // a real serial port: carrier is the DCD line
  bool hungUp = false;       // the other side went away (end of file, EIO, EPIPE, POLLHUP)
  std::string received;      // bytes read but not yet taken
  std::shared_ptr<TelnetStream> telnet;  // a network stream: its protocol
};

// "stdio", or the device path bound to `port` (1 or 2) in the environment.
std::string lineBinding(int port);
bool lineBindingIsStdio(int port);

// Opens `port` at `bitsPerSecond` (8 data bits, no parity, raw). A speed the
// system does not know leaves the device's speed as it is. Throws Failure 57
// when the path is no terminal device, or cannot be opened or set up.
SerialLine openSerialLine(int port, long bitsPerSecond);
// A line over descriptors opened elsewhere (tests: a socket pair, a pty).
SerialLine serialLineOnFds(int readFd, int writeFd);
// The descriptor the BBS handed over as the caller's line, whatever it is: a
// socket speaks telnet once the peer does; a terminal is made raw. Throws
// Failure 57 when no such descriptor is open.
SerialLine serialLineOnHandle(int fd);
// True when `fd` is a socket.
bool isSocket(int fd);

// Sends `bytes` with one write (continued only if the system takes part of
// it). A line that has hung up swallows the text and is marked hung up.
void lineSend(SerialLine& line, std::string_view bytes);
// True when a received byte can be taken at once.
bool lineCharacterWaiting(SerialLine& line);
// The oldest received byte, or -1 when none is waiting.
int lineReadByte(SerialLine& line);
// The carrier-detect state: the DCD line of a serial port; elsewhere the
// absence of a hang-up (the other side closed, end of file). A SIGHUP is a
// lost carrier on any line.
bool lineCarrierPresent(SerialLine& line);
// Releases the port; the terminal settings found at the start come back.
void closeSerialLine(SerialLine& line);
