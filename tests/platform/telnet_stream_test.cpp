#include "platform/telnet_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/telnet_peer.h"

namespace telnet_stream_test {

const std::string kRequests = telnet::kWillEcho + telnet::kWillSga + telnet::kWillBinary + telnet::kDoBinary;

// Feeds `pieces` one after the other, as separate reads; returns the caller's bytes.
std::string receive(TelnetStream& t, const std::vector<std::string>& pieces) {
  std::string data;
  for (const std::string& piece : pieces) telnetReceive(t, piece, data);
  return data;
}

std::string takeToPeer(TelnetStream& t) {
  std::string out;
  out.swap(t.toPeer);
  return out;
}

TEST(TelnetStream, SpokenAtOnceItAsksForCharacterModeAndBinaryFirst) {
  auto t = makeTelnetStream(TelnetStart::atOnce);
  EXPECT_EQ(takeToPeer(*t), kRequests);
  // A client that agrees to all of it gets no further answer.
  EXPECT_EQ(receive(*t, {telnet::clientAgrees()}), "");
  EXPECT_EQ(takeToPeer(*t), "");
  // What it offers besides is refused, and never reaches the caller's bytes.
  EXPECT_EQ(receive(*t, {telnet::kWillTerminalType + telnet::kWillNaws}), "");
  EXPECT_EQ(takeToPeer(*t), telnet::kDontTerminalType + telnet::kDontNaws);
}

TEST(TelnetStream, TheCallersBytesComeOutWithoutAnyNegotiation) {
  const std::string nul(1, '\0');
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::string data;
  } cases[] = {
      {"plain keys", {"b\r"}, "b\r"},
      {"a 255 of the caller's", {"a\xff\xff" "b"}, "a\xff" "b"},
      {"255 pair split", {"a\xff", "\xff" "b"}, "a\xff" "b"},
      {"window size at a prompt", {"aa" + telnet::windowSize(80, 24) + "a\r"}, "aaa\r"},
      {"window size in pieces", {"a\xff\xfa", "\x1f" + nul + "P", nul + "\x18\xff", "\xf0" "b"}, "ab"},
      {"a size with a 255 in it", {telnet::windowSize(255, 25) + "x"}, "x"},
      {"commands between keys", {"q\xff\xf1;\xff\xfd\x18y"}, "q;y"},  // NOP, DO TERMINAL-TYPE
      {"Enter as CR NUL", {"y\r" + nul}, "y\r" + nul},  // settled into one Enter by the line input
  };
  for (const Case& c : cases) {
    auto t = makeTelnetStream(TelnetStart::atOnce);
    EXPECT_EQ(receive(*t, c.pieces), c.data) << c.name;
  }
}

TEST(TelnetStream, ADecodedStreamPassesUntouchedUntilThePeerNegotiates) {
  auto t = makeTelnetStream(TelnetStart::whenPeerNegotiates);
  EXPECT_EQ(takeToPeer(*t), "");  // nothing the decoded stream would show as stray characters
  // A caller's 255 on a decoded stream is one byte; one at the end of a read waits for the next.
  EXPECT_EQ(receive(*t, {"a\xff" "b"}), "a\xff" "b");
  EXPECT_EQ(receive(*t, {"c\xff"}), "c");
  EXPECT_EQ(receive(*t, {"d"}), "\xff" "d");
  telnetSend(*t, "\xff");
  EXPECT_EQ(takeToPeer(*t), "\xff");
  EXPECT_FALSE(t->spoken);
}

TEST(TelnetStream, ARawStreamIsSpokenFromThePeersFirstNegotiation) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::string data;
    std::string answered;  // after the door's own requests
  } cases[] = {
      {"a window size report", {"ab" + telnet::windowSize(80, 24) + "c"}, "abc", ""},
      {"its IAC at the end of a read", {"ab\xff", "\xfd\x18" "c"}, "abc", "\xff\xfc\x18"},  // WONT TERMINAL-TYPE
      {"an offer", {telnet::kWillNaws + "x"}, "x", telnet::kDontNaws},
      {"a NOP keep-alive", {"a\xff\xf1" "b"}, "ab", ""},
  };
  for (const Case& c : cases) {
    auto t = makeTelnetStream(TelnetStart::whenPeerNegotiates);
    EXPECT_EQ(receive(*t, c.pieces), c.data) << c.name;
    EXPECT_TRUE(t->spoken) << c.name;
    EXPECT_EQ(takeToPeer(*t), kRequests + c.answered) << c.name;
  }
}

TEST(TelnetStream, TheDoorsByte255IsDoubledOnceSpoken) {
  auto t = makeTelnetStream(TelnetStart::atOnce);
  takeToPeer(*t);
  telnetSend(*t, "a\xff" "b\r\n");
  EXPECT_EQ(takeToPeer(*t), "a\xff\xff" "b\r\n");  // and CR LF as it is: the door sends its own line ends
  telnetSend(*t, std::string(1, '\0'));
  EXPECT_EQ(takeToPeer(*t), std::string(1, '\0'));
}

}  // namespace telnet_stream_test
