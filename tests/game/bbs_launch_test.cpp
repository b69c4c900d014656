// The door as each BBS launches it (tests/support/bbs_host.h): a whole short
// call (opening screen, a purchase, a quote, a chart, quit) and a call ended
// by the BBS's hang-up, on the terminal or the socket the BBS gives the door. The trade is on disk, and the caller's bytes are code
// page 437 with nothing of the sysop's console among them.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "tests/game/door_call.h"
#include "tests/game/market_fixture.h"
#include "tests/support/bbs_host.h"
#include "tests/support/telnet_peer.h"

namespace bbs_launch_test {

constexpr const char* kFakeTime = "2027-03-14 10:00:00 x10";  // the farewell's pause passes quickly
constexpr int kToday = 73;  // 14 March 2027 in a market started in 27

struct BbsCall {
  MarketFixture market;

  BbsCall() {
    market.companies = {MarketFixture::company("AAA", "Alpha Corp", 20), MarketFixture::company("BBB", "Beta Corp", 30)};
    market.traders = {MarketFixture::trader("JOHN SMITH", 10000, kToday)};
    market.write();
    for (const char* name : {"QXOPEN", "QXOPENG", "QXCLOSE", "QXCLOSEG", "QXHELP.doc"}) {
      std::filesystem::copy_file(std::string(QX_SOURCE_DIR) + "/data/" + name, name);
    }
  }
};

// Waits for `needle` on the caller's side, then types `keys` and Enter there.
::testing::AssertionResult step(PtyRun& run, const BbsLaunchStyle& style, const std::string& needle,
                                const std::string& keys, std::string& shown) {
  if (!waitAsCaller(run, style, needle)) {
    return ::testing::AssertionFailure() << "no \"" << needle << "\"; got:\n" << callerOutput(run, style);
  }
  shown += takeCallerOutput(run, style);
  typeAsCaller(run, style, keys + "\r");
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult logOn(PtyRun& run, const BbsLaunchStyle& style, std::string& shown) {
  // A telnet client opens with its negotiation and reports its window on the way.
  if (style.telnetClient) typeOnLine(run, telnet::kWillNaws + telnet::kWillTerminalType + telnet::windowSize(80, 24));
  ::testing::AssertionResult r = step(run, style, "To Continue...", "", shown);
  if (r) r = step(run, style, "To Continue...", "", shown);
  if (r && !waitAsCaller(run, style, "Your Command, Sir")) {
    return ::testing::AssertionFailure() << callerOutput(run, style);
  }
  return r;
}

void expectOnlyTheCallersBytes(const std::string& shown, const std::string& style) {
  EXPECT_EQ(shown.find("[F8]=Return to the BBS"), std::string::npos) << style << ": the sysop's status line";
  EXPECT_EQ(shown.find("Sysop CHAT"), std::string::npos) << style;
  EXPECT_EQ(shown.find("Not Found"), std::string::npos) << style << ": negotiation typed into an answer";
  // Box drawing in UTF-8 (U+2500 ... U+257F) would start with these two bytes.
  EXPECT_EQ(shown.find("\xE2\x94"), std::string::npos) << style << ": UTF-8 on the caller's line";
  EXPECT_EQ(shown.find("\xE2\x95"), std::string::npos) << style << ": UTF-8 on the caller's line";
  const std::string screen = screenBytes("QXOPENG");
  const std::size_t firstHigh = screen.find_first_of(std::string("\x80\xB0\xB1\xB2\xC4\xCD\xDB\xDC\xDF", 9));
  ASSERT_NE(firstHigh, std::string::npos);
  EXPECT_NE(shown.find(screen[firstHigh]), std::string::npos) << style << ": the screen's code page 437 bytes";
}

float johnsCash() {
  return decodeTraderRecord(MarketFixture::recordOf(kTradersFileName, kTraderRecordLength, 2)).cash;
}

void PrintTo(const BbsLaunchStyle& style, std::ostream* out) { *out << style.name; }

class BbsLaunch : public ::testing::TestWithParam<BbsLaunchStyle> {};

TEST_P(BbsLaunch, AShortCallAndAHangUp) {
  const BbsLaunchStyle& style = GetParam();
  BbsCall call;
  std::string shown;
  {
    PtyRun run = launchAsBbs(style, "JOHN SMITH", kFakeTime, 2);
    ASSERT_TRUE(logOn(run, style, shown));
    ASSERT_TRUE(step(run, style, "Your Command, Sir", "b", shown));
    ASSERT_TRUE(step(run, style, "of stock to buy", "aaa", shown));
    if (style.telnetClient) typeOnLine(run, telnet::windowSize(100, 30));  // a resize at the prompt
    ASSERT_TRUE(step(run, style, "How many shares do you wish to to buy", "100", shown));
    ASSERT_TRUE(waitAsCaller(run, style, "in commission costs.")) << callerOutput(run, style);
    ASSERT_TRUE(step(run, style, "Your Command, Sir", "c", shown));
    ASSERT_TRUE(waitAsCaller(run, style, "Beta Corp")) << callerOutput(run, style);
    ASSERT_TRUE(step(run, style, "Your Command, Sir", "g", shown));
    ASSERT_TRUE(step(run, style, "of stock to chart", "bbb", shown));
    ASSERT_TRUE(waitAsCaller(run, style, "Date Of Quote")) << callerOutput(run, style);
    ASSERT_TRUE(step(run, style, "of stock to chart", "", shown));
    ASSERT_TRUE(step(run, style, "Your Command, Sir", "q", shown));
    ASSERT_TRUE(step(run, style, "Are you sure", "y", shown));
    ASSERT_TRUE(step(run, style, "To Continue...", "", shown));  // the closing screen
    ASSERT_TRUE(waitAsCaller(run, style, "Thanks For Playing")) << callerOutput(run, style);
    EXPECT_EQ(waitForExit(run), 0);
    shown += callerOutput(run, style);
  }
  EXPECT_FLOAT_EQ(johnsCash(), 10000 - 1.03f * 100 * 20);
  {
    PtyRun run = launchAsBbs(style, "JOHN SMITH", kFakeTime, 2);
    ASSERT_TRUE(logOn(run, style, shown));
    shown += takeCallerOutput(run, style);
    const int status = hangUpAsBbs(run, style);
    EXPECT_GE(status, 0) << "still running after the hang-up";
    EXPECT_LT(status, 128) << "ended by a signal";
    EXPECT_EQ(callerOutput(run, style).find("Thanks For Playing"), std::string::npos);
    shown += callerOutput(run, style);
  }
  EXPECT_FLOAT_EQ(johnsCash(), 10000 - 1.03f * 100 * 20);
  expectOnlyTheCallersBytes(shown, style.name);
}

std::string styleName(const ::testing::TestParamInfo<BbsLaunchStyle>& info) {
  std::string name;
  for (char c : info.param.name) {
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(OnStdio, BbsLaunch, ::testing::ValuesIn(stdioLaunchStyles()), styleName);
INSTANTIATE_TEST_SUITE_P(OnASocket, BbsLaunch, ::testing::ValuesIn(socketLaunchStyles()), styleName);

}  // namespace bbs_launch_test
