// The door as a telnet node: a network service on 127.0.0.1 starts it on a
// pseudo-terminal still in cooked mode, and the client's first bytes are its
// telnet negotiation, byte 3 (the interrupt key of a cooked terminal) among
// them. The call goes on as any other and ends with the hang-up.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/door_call.h"
#include "tests/support/market_builder.h"
#include "tests/support/pty_harness.h"
#include "tests/support/scratch_dir.h"

namespace telnet_node_test {

constexpr const char* kCommandPrompt = "Your Command, Sir [?=Help]? ";
// IAC DO SUPPRESS-GO-AHEAD, IAC WILL TERMINAL-TYPE, IAC DO ECHO: what a client opens with.
const std::string kNegotiation = "\xff\xfd\x03\xff\xfb\x18\xff\xfd\x01";

struct TelnetClient {
  int fd = -1;
  std::string received;
  ~TelnetClient() {
    if (fd >= 0) close(fd);
  }
  bool waitFor(const std::string& needle, int timeoutMs = kPatientWaitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (received.find(needle) == std::string::npos) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char bytes[4096];
      ssize_t n = read(fd, bytes, sizeof bytes);
      if (n <= 0) return false;
      received.append(bytes, static_cast<std::size_t>(n));
    }
    return true;
  }
  void send(const std::string& bytes) { ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
};

// Builds the market and call files in the current (scratch) folder.
void writeNodeFolder(const std::string& folder, const Caller& caller) {
  MarketDescription market;
  market.companies.push_back(builtCompany("AAX", "Company 1", 20));
  market.traders.push_back(builtTrader("JOHN SMITH", 10000, 73, 1));
  buildMarket(folder, market);
  writeCallFiles(caller);  // COM1: with no device set: the line is the door's own terminal
}

PtyRunOptions nodeOptions(const std::string& program, std::vector<std::string> args, const Caller& caller) {
  PtyRunOptions o;
  o.program = program;
  o.args = std::move(args);
  o.fakeTime = caller.fakeTime;
  o.unsetEnv = {"QXJORVO_COM1"};
  return o;
}

sockaddr_in loopbackAddress(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// A port for a listener of our own choosing that nothing else can be holding: the
// kernel takes the ports of outgoing connections and of port 0 (the service's
// listener) from its ephemeral range, where a client's own port would also make
// it connect to itself while nobody listens yet. So the port is outside that
// range, spread by `salt`, and free for a listener when tried.
int listenerPortOutsideTheEphemeralRange(int salt) {
  int low = 32768;
  int high = 60999;
  std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> low >> high;
  constexpr int kFirst = 20000;
  constexpr int kLast = 65535;
  int first = kFirst;
  int count = low - kFirst;
  if (kLast - high > count) {
    first = high + 1;
    count = kLast - high;
  }
  for (int step = 0; step < count; ++step) {
    const int port = first + (salt + step) % count;
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address = loopbackAddress(port);
    const bool isFree = bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    if (isFree) return port;
  }
  return -1;
}

// Connects, sends the negotiation at once, logs on, gives a command, hangs up.
void callTheNode(int port, int call) {
  TelnetClient client;
  client.fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = loopbackAddress(port);
  for (int tries = 0; connect(client.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0; ++tries) {
    ASSERT_LT(tries, 100) << "the service does not listen";
    usleep(20000);
  }
  client.send(kNegotiation);  // at once, while the door is still starting
  ASSERT_TRUE(client.waitFor("] To Continue...")) << call << ": " << client.received;
  client.send("\r");
  client.received.clear();
  ASSERT_TRUE(client.waitFor("] To Continue...")) << client.received;
  client.send("\r");
  ASSERT_TRUE(client.waitFor(kCommandPrompt)) << client.received;
  client.received.clear();
  client.send("c\r");
  ASSERT_TRUE(client.waitFor(kCommandPrompt)) << client.received;
  // One echo of each key, in raw mode: the terminal's own echo is off.
  EXPECT_EQ(client.received.rfind("c", 0), 0u) << client.received;
  EXPECT_EQ(client.received.find("cc"), std::string::npos);
  EXPECT_NE(client.received.find("AAX"), std::string::npos) << client.received;
}  // the caller hangs up

TEST(TelnetNode, NegotiationFirstOnACookedTerminalIsNoSignalAndTheCallEndsAtTheHangUp) {
  ScratchFolder folder{"telnet-node"};
  CurrentDirectoryGuard here{folder.path};
  Caller caller;
  caller.fakeTime = "2026-03-14 10:00:00";
  writeNodeFolder(folder.path, caller);
  for (int call = 0; call < 3; ++call) {
    PtyRun node = startPtyRun(nodeOptions(builtProgram("qx_telnet_node"), {builtProgram("QXJORVO"), "QXJORVO.CFG"}, caller));
    ASSERT_TRUE(waitForConsole(node, "\n")) << consoleOutput(node);
    callTheNode(std::stoi(consoleOutput(node).substr(consoleOutput(node).find("port ") + 5)), call);
    EXPECT_EQ(waitForExit(node), 0) << "call " << call << ": not the end of a lost carrier (128 + 2 is SIGINT)";
  }
}

// The sysop guide's socat recipe, word for word but for the port and the
// paths, with `execOptions` after the door's command; `calls` calls in turn.
void callTheGuidesSocatRecipe(const std::string& folderName, const std::string& execOptions, int calls) {
  if (access("/usr/bin/socat", X_OK) != 0) GTEST_SKIP() << "socat is not installed";
  ScratchFolder folder{folderName};
  CurrentDirectoryGuard here{folder.path};
  Caller caller;
  caller.fakeTime = "2026-03-14 10:00:00";
  writeNodeFolder(folder.path, caller);
  for (int call = 0; call < calls; ++call) {
    const int port = listenerPortOutsideTheEphemeralRange(static_cast<int>(getpid()) * 3 + call);
    ASSERT_GT(port, 0) << "no free port outside the ephemeral range";
    PtyRun node = startPtyRun(nodeOptions("/usr/bin/socat",
                                          {"TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr",
                                           "EXEC:" + builtProgram("QXJORVO") + " QXJORVO.CFG" + execOptions},
                                          caller));
    callTheNode(port, call);
    EXPECT_EQ(waitForExit(node), 0) << "call " << call << ": " << consoleOutput(node);
  }
}

TEST(TelnetNode, TheGuidesSocatRecipe) { callTheGuidesSocatRecipe("telnet-socat", ",pty,setsid,ctty,rawer,stderr", 3); }

// The same without a pseudo-terminal: the connection itself on the door's
// standard input and output, where the door negotiates character mode itself.
TEST(TelnetNode, TheGuidesSocatRecipeWithoutAPseudoTerminal) {
  callTheGuidesSocatRecipe("telnet-socat-socket", "", 1);
}

}  // namespace telnet_node_test
