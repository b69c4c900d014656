// The door as each BBS launches it (tests/support/bbs_host.h): a whole short
// call (opening screen, a purchase, a quote, a chart, quit) and a call ended
// by the BBS's hang-up. The trade is on disk, and the caller's bytes are code
// page 437 with nothing of the sysop's console among them.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "tests/game/door_call.h"
#include "tests/game/market_fixture.h"
#include "tests/support/bbs_host.h"

namespace {

constexpr const char* kFakeTime = "2027-03-14 10:00:00";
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

// Waits for `needle` on the caller's terminal, then types `keys` and Enter.
::testing::AssertionResult step(PtyRun& run, const std::string& needle, const std::string& keys) {
  if (!waitForConsole(run, needle)) {
    return ::testing::AssertionFailure() << "no \"" << needle << "\"; got:\n" << consoleOutput(run);
  }
  takeConsoleOutput(run);
  typeOnConsole(run, keys + "\r");
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult logOn(PtyRun& run, std::string& shown) {
  if (!waitForConsole(run, "To Continue...")) return ::testing::AssertionFailure() << consoleOutput(run);
  shown += takeConsoleOutput(run);
  typeOnConsole(run, "\r");
  if (!waitForConsole(run, "To Continue...")) return ::testing::AssertionFailure() << consoleOutput(run);
  shown += takeConsoleOutput(run);
  typeOnConsole(run, "\r");
  if (!waitForConsole(run, "Your Command, Sir")) return ::testing::AssertionFailure() << consoleOutput(run);
  return ::testing::AssertionSuccess();
}

void expectOnlyTheCallersBytes(const std::string& shown, const std::string& style) {
  EXPECT_EQ(shown.find("[F8]=Return to the BBS"), std::string::npos) << style << ": the sysop's status line";
  EXPECT_EQ(shown.find("Sysop CHAT"), std::string::npos) << style;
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

}  // namespace

void PrintTo(const BbsLaunchStyle& style, std::ostream* out) { *out << style.name; }

class BbsLaunch : public ::testing::TestWithParam<BbsLaunchStyle> {};

TEST_P(BbsLaunch, AShortCallAndAHangUp) {
  const BbsLaunchStyle& style = GetParam();
  {
    BbsCall call;
    std::string shown;
    {
      PtyRun run = launchAsBbs(style, "JOHN SMITH", kFakeTime, 2);
      ASSERT_TRUE(logOn(run, shown));
      ASSERT_TRUE(step(run, "Your Command, Sir", "b"));
      ASSERT_TRUE(step(run, "of stock to buy", "aaa"));
      ASSERT_TRUE(step(run, "How many shares do you wish to to buy", "100"));
      ASSERT_TRUE(waitForConsole(run, "in commission costs.")) << consoleOutput(run);
      ASSERT_TRUE(step(run, "Your Command, Sir", "c"));
      ASSERT_TRUE(waitForConsole(run, "Beta Corp")) << consoleOutput(run);
      ASSERT_TRUE(step(run, "Your Command, Sir", "g"));
      ASSERT_TRUE(step(run, "of stock to chart", "bbb"));
      ASSERT_TRUE(waitForConsole(run, "Date Of Quote")) << consoleOutput(run);
      ASSERT_TRUE(step(run, "of stock to chart", ""));
      ASSERT_TRUE(step(run, "Your Command, Sir", "q"));
      ASSERT_TRUE(step(run, "Are you sure", "y"));
      ASSERT_TRUE(step(run, "To Continue...", ""));  // the closing screen
      ASSERT_TRUE(waitForConsole(run, "Thanks For Playing")) << consoleOutput(run);
      EXPECT_EQ(waitForExit(run), 0);
      shown += consoleOutput(run);
    }
    EXPECT_FLOAT_EQ(johnsCash(), 10000 - 1.03f * 100 * 20);
    {
      PtyRun run = launchAsBbs(style, "JOHN SMITH", kFakeTime, 2);
      ASSERT_TRUE(logOn(run, shown));
      shown += takeConsoleOutput(run);
      const int status = hangUpAsBbs(run, style);
      EXPECT_GE(status, 0) << "still running after the hang-up";
      EXPECT_LT(status, 128) << "ended by a signal";
      shown += consoleOutput(run);
      EXPECT_EQ(consoleOutput(run).find("Thanks For Playing"), std::string::npos);
    }
    EXPECT_FLOAT_EQ(johnsCash(), 10000 - 1.03f * 100 * 20);
    expectOnlyTheCallersBytes(shown, style.name);
  }
}

INSTANTIATE_TEST_SUITE_P(OnStdio, BbsLaunch, ::testing::ValuesIn(stdioLaunchStyles()),
                         [](const ::testing::TestParamInfo<BbsLaunchStyle>& info) {
                           std::string name;
                           for (char c : info.param.name) {
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });
