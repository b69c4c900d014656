// The game door started for a network connection, inetd style: the
// connection is its standard input and output, there is no terminal, and the
// client speaks telnet. The door asks for character mode and binary, answers
// the client, keeps every negotiation byte out of the game (a window-size
// report at the buy prompt is no typed text), doubles its own 255, and ends
// the moment the client hangs up, with the trade on disk.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/game/door_call.h"
#include "tests/game/market_fixture.h"
#include "tests/support/pty_harness.h"
#include "tests/support/telnet_peer.h"

namespace socket_line_test {

constexpr int kToday = 73;  // 14 March 2027 in a market started in 27
const std::string kCommandPrompt = "Your Command, Sir [?=Help]? ";
const std::string kBuyPrompt = "Enter [symbol] of stock to buy [?=List]? ";
const std::string kQuantityPrompt = "How many shares do you wish to to buy [0]? ";
const std::string kRequests = telnet::kWillEcho + telnet::kWillSga + telnet::kWillBinary + telnet::kDoBinary;

struct NetworkCall {
  MarketFixture market;
  Caller caller;
  PtyRun run;

  NetworkCall() {
    // A name with a byte 255 in it (a blank in code page 437), which the door sends doubled.
    market.companies = {MarketFixture::company("AAA", "Alpha\xff" "Mills", 20),
                        MarketFixture::company("BBB", "Beta Works", 30)};
    market.traders = {MarketFixture::trader("JOHN SMITH", 10000, kToday)};
    market.write();
    writeCallFiles(caller);  // DOOR.SYS line 1 COM1:, and no device bound to it: the line is stdio
    PtyRunOptions o;
    o.program = builtProgram("QXJORVO");
    o.args = {"QXJORVO.CFG"};
    o.fakeTime = caller.fakeTime;
    o.unsetEnv = {"QXJORVO_COM1"};
    o.socketLine = SocketLine::onStdio;
    run = startPtyRun(o);
  }

  // What the caller's client shows, since the last take.
  std::string shownSince() { return telnet::viewOf(takeLineOutput(run)).data; }

  ::testing::AssertionResult reach(const std::string& prompt) {
    if (waitForLine(run, prompt)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no \"" << prompt << "\"; got:\n" << lineOutput(run);
  }
};

TEST(SocketLine, ATelnetCallerPlaysACallAndHangsUp) {
  NetworkCall call;
  ASSERT_TRUE(waitForLine(call.run, kRequests)) << lineOutput(call.run);
  EXPECT_EQ(lineOutput(call.run).substr(0, kRequests.size()), kRequests) << "the requests come first";
  typeOnLine(call.run, telnet::clientAgrees() + telnet::kWillNaws + telnet::kWillTerminalType);
  ASSERT_TRUE(answer(call.run, "] To Continue...", ""));
  ASSERT_TRUE(answer(call.run, "] To Continue...", "", 2));
  ASSERT_TRUE(call.reach(kCommandPrompt));
  std::string received = takeLineOutput(call.run);

  typeOnLine(call.run, "b\r");
  ASSERT_TRUE(call.reach(kBuyPrompt));
  received += takeLineOutput(call.run);
  // A window-size report while the caller types: no text of the answer, nothing echoed.
  typeOnLine(call.run, "a" + telnet::windowSize(80, 24) + "a" + telnet::windowSize(132, 50) + "a\r");
  ASSERT_TRUE(call.reach(kQuantityPrompt));
  std::string quoted = takeLineOutput(call.run);
  received += quoted;
  const std::string shown = telnet::viewOf(quoted).data;
  EXPECT_EQ(shown.rfind("aaa\r\r\n", 0), 0u) << shown;
  EXPECT_EQ(shown.find("Not Found"), std::string::npos) << shown;
  EXPECT_NE(quoted.find("Alpha\xff\xff" "Mills"), std::string::npos) << "255 doubled on the wire";
  EXPECT_NE(shown.find("Alpha\xff" "Mills"), std::string::npos) << "and one 255 to the caller";

  // The caller's own 255 (sent doubled) is a character the line input drops, not a command.
  typeOnLine(call.run, "1\xff\xff" "00\r");
  ASSERT_TRUE(call.reach(kCommandPrompt));
  std::string bought = takeLineOutput(call.run);
  received += bought;
  EXPECT_NE(telnet::viewOf(bought).data.find("You bought 100 shares of AAA"), std::string::npos) << bought;

  typeOnLine(call.run, "c\r");  // the current quotes
  ASSERT_TRUE(call.reach(kCommandPrompt));
  std::string quotes = takeLineOutput(call.run);
  received += quotes;
  EXPECT_NE(telnet::viewOf(quotes).data.find("BBB"), std::string::npos) << quotes;

  // Every command the door sent: its requests, and its refusal of what the client offered.
  const std::vector<std::string> commands = telnet::viewOf(received).commands;
  EXPECT_EQ(commands, (std::vector<std::string>{telnet::kWillEcho, telnet::kWillSga, telnet::kWillBinary,
                                                 telnet::kDoBinary, telnet::kDontNaws, telnet::kDontTerminalType}));

  const auto hungUp = std::chrono::steady_clock::now();
  hangUpLine(call.run);
  EXPECT_EQ(waitForExit(call.run, 5000), 0);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - hungUp);
  EXPECT_LT(took.count(), 1000) << "the end of the stream is a lost carrier at once";
  const TraderRecord t = decodeTraderRecord(MarketFixture::recordOf(kTradersFileName, kTraderRecordLength, 2));
  EXPECT_FLOAT_EQ(t.cash, 10000 - 1.03f * 100 * 20);
}

TEST(SocketLine, ATelnetCallerQuits) {
  NetworkCall call;
  typeOnLine(call.run, telnet::clientAgrees());
  ASSERT_TRUE(answer(call.run, "] To Continue...", ""));
  ASSERT_TRUE(answer(call.run, "] To Continue...", "", 2));
  ASSERT_TRUE(call.reach(kCommandPrompt));
  typeOnLine(call.run, "q\r");
  ASSERT_TRUE(answer(call.run, "Are you sure [y/N]? ", "y"));
  ASSERT_TRUE(answer(call.run, "] To Continue...", "", 3));  // the closing screen
  EXPECT_EQ(waitForExit(call.run), 0);
  const std::string shown = call.shownSince();
  EXPECT_NE(shown.find("Thanks For Playing"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Returning to Test Board"), std::string::npos) << shown;
}

}  // namespace socket_line_test
