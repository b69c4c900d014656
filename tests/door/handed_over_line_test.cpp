// The door framework as a whole program (the probe game) on a socket the BBS
// hands over at a descriptor of its own, while the door's terminal stays the
// sysop's console: first as a stream the BBS has already decoded (no telnet
// byte from the door, the caller's bytes as they come), then as the caller's
// raw telnet connection once the client negotiates; the hang-up is the end
// of the stream and ends the door at once.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/support/door_files.h"
#include "tests/support/drop_file_fixtures.h"
#include "tests/support/pty_harness.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/telnet_peer.h"

namespace handed_over_line_test {

const std::string kGrey = "\033[0;37;40m";
const std::string kCyan = "\033[1;36;40m";
const std::string kPrompt = kGrey + "Command [\033[1;33;40mQ" + kGrey + "]? ";
constexpr int kHandle = 7;

struct HandedOverCall {
  ScratchFolder folder{"handed-over"};
  PtyRun run;

  HandedOverCall() {
    writeTestFile(folder.path + "/qx.cfg", configurationText("DOOR.SYS"));
    writeTestFile(folder.path + "/DOOR.SYS", doorSysText({{1, "COM1:"}, {10, "JOHN SMITH"}}));
    PtyRunOptions o;
    o.program = builtProgram("qx_door_probe");
    o.args = {"qx.cfg"};
    o.workDir = folder.path;
    o.env = {{"LANG", "C"}, {"LC_ALL", ""}, {"LC_CTYPE", ""}, {"QX_PROBE_LINE_HANDLE", std::to_string(kHandle)}};
    o.unsetEnv = {"QXJORVO_COM1"};
    o.socketLine = SocketLine::handedOver;
    o.socketHandle = kHandle;
    run = startPtyRun(o);
  }
};

TEST(HandedOverLine, ADecodedStreamThenTelnetAndTheHangUp) {
  HandedOverCall call;
  ASSERT_TRUE(waitForLine(call.run, "]? ")) << lineOutput(call.run);
  EXPECT_EQ(takeLineOutput(call.run), "\033[1;32;40mProbe ready\r\n" + kPrompt);  // no negotiation from the door
  // The door's own terminal is the sysop's console.
  ASSERT_TRUE(waitForConsole(call.run, "Probe ready")) << consoleOutput(call.run);

  typeOnLine(call.run, "l\r");
  ASSERT_TRUE(waitForLine(call.run, "Line? "));
  takeLineOutput(call.run);
  typeOnLine(call.run, "a\xff" "b\033[Dc\r");  // a decoded stream's 255 is one byte; the cursor key is one key
  ASSERT_TRUE(waitForLine(call.run, "]? "));
  EXPECT_EQ(takeLineOutput(call.run), kCyan + "a" + kCyan + "b" + kCyan + "c" + kCyan + "\r\r\n\033[1;37;40mline=abc\r\n" + kPrompt);

  // The caller's client negotiates: from here on the door speaks telnet.
  typeOnLine(call.run, telnet::kWillNaws + "l\r");
  ASSERT_TRUE(waitForLine(call.run, "Line? "));
  const telnet::View answered = telnet::viewOf(takeLineOutput(call.run));
  EXPECT_EQ(answered.commands, (std::vector<std::string>{telnet::kWillEcho, telnet::kWillSga, telnet::kWillBinary,
                                                          telnet::kDoBinary, telnet::kDontNaws}));
  typeOnLine(call.run, "x" + telnet::windowSize(80, 25) + "y\r");
  ASSERT_TRUE(waitForLine(call.run, "]? "));
  EXPECT_NE(telnet::viewOf(takeLineOutput(call.run)).data.find("line=xy\r\n"), std::string::npos);

  const auto hungUp = std::chrono::steady_clock::now();
  hangUpLine(call.run);
  EXPECT_EQ(waitForExit(call.run, 5000), 0);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - hungUp);
  EXPECT_LT(took.count(), 1000) << "the end of the stream is a lost carrier at once";
  EXPECT_NE(consoleOutput(call.run).find("Carrier Lost...... Returning to Quarn Board"), std::string::npos);
}

}  // namespace handed_over_line_test
