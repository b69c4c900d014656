// qxjorvo-node: a node without a BBS. Each caller takes a free node under a
// lock, gets his own drop file and is his own trader; the name is checked
// before it can reach a file; the line is code page 437 unless --utf8.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/game/door_call.h"
#include "tests/game/market_fixture.h"
#include "tests/support/door_files.h"

namespace node_wrapper_test {

constexpr const char* kFakeTime = "2027-03-14 10:00:00";
// Day of the year for the date in kFakeTime: 31 + 28 + 14 = 73, as 2027 is not a leap year. Change
// the two together.
constexpr int kToday = 73;

// The copies go to bare file names and the tests read QXNODE1/DOOR.SYS the same way, so the
// working directory has to be the market's folder for as long as a NodeMarket is in use.
struct NodeMarket {
  MarketFixture market;
  NodeMarket() {
    market.companies = {MarketFixture::company("AAA", "Alpha Corp", 20)};
    // The order matters: the tests read Ann back as trader record 2 and Bob as record 3.
    market.traders = {MarketFixture::trader("ANN LEE", 10000, kToday), MarketFixture::trader("BOB RAY", 10000, kToday)};
    market.write();
    for (const char* name : {"QXOPEN", "QXOPENG", "QXCLOSE", "QXCLOSEG", "QXHELP.doc"}) {
      std::filesystem::copy_file(std::string(QX_SOURCE_DIR) + "/data/" + name, name);
    }
  }
  std::string path() const { return market.folder.path; }
};

PtyRun startNode(const std::vector<std::string>& args) {
  PtyRunOptions o;
  o.program = builtProgram("qxjorvo-node");
  o.args = args;
  o.fakeTime = kFakeTime;
  o.env = {{"QXJORVO_COM1", "/dev/null"}};  // the wrapper puts the line on its terminal whatever this says
  // LC_ALL overrides the other locale settings, so one inherited from the shell running the tests
  // could change what the node sees.
  o.unsetEnv = {"LC_ALL"};
  return startPtyRun(o);
}

// Answers the two pauses that come before the command prompt, and gives false at the first text
// that does not appear.
bool atCommandPrompt(PtyRun& run) {
  for (int i = 0; i < 2; ++i) {
    if (!waitForConsole(run, "To Continue...")) return false;
    // Both pauses show the same text. Unless the first is taken off before the key is typed, the
    // second wait would match it again and type too early.
    takeConsoleOutput(run);
    typeOnConsole(run, "\r");
  }
  return waitForConsole(run, "Your Command, Sir");
}

// Ann is at her command prompt before Bob starts, so she already holds node 1 and he must be given
// node 2.
TEST(NodeWrapper, TwoCallersAtOnceAreTwoTradersOnTwoNodes) {
  NodeMarket m;
  PtyRun ann = startNode({"--market", m.path(), "ANN LEE"});
  ASSERT_TRUE(atCommandPrompt(ann)) << consoleOutput(ann);
  PtyRun bob = startNode({"--market", m.path(), "BOB RAY"});
  ASSERT_TRUE(atCommandPrompt(bob)) << consoleOutput(bob);
  // The line ends on both sides make the name match a whole line of the drop file, not part of
  // one.
  EXPECT_NE(readTestFile("QXNODE1/DOOR.SYS").find("\r\nANN LEE\r\n"), std::string::npos);
  EXPECT_NE(readTestFile("QXNODE2/DOOR.SYS").find("\r\nBOB RAY\r\n"), std::string::npos);
  // Bob buys while Ann is on: his own record, not hers.
  typeOnConsole(bob, "b\r");
  ASSERT_TRUE(waitForConsole(bob, "of stock to buy"));
  typeOnConsole(bob, "aaa\r");
  ASSERT_TRUE(waitForConsole(bob, "How many shares"));
  typeOnConsole(bob, "100\r");
  // The commission text shows that the purchase went through, so the line is dropped only after
  // it. The records are read once the process has ended.
  ASSERT_TRUE(waitForConsole(bob, "in commission costs.")) << consoleOutput(bob);
  hangUpConsole(bob);
  EXPECT_EQ(waitForExit(bob), 0);
  EXPECT_FLOAT_EQ(decodeTraderRecord(MarketFixture::recordOf(kTradersFileName, kTraderRecordLength, 2)).cash, 10000);
  // 100 shares at 20 plus 3 percent come to 2060, which leaves Bob 7940 of his 10000.
  EXPECT_FLOAT_EQ(decodeTraderRecord(MarketFixture::recordOf(kTradersFileName, kTraderRecordLength, 3)).cash,
                  10000 - 1.03f * 100 * 20);
  // Node 2 is free again at once; node 1 is still Ann's.
  PtyRun again = startNode({"--market", m.path(), "BOB RAY"});
  ASSERT_TRUE(waitForConsole(again, "To Continue...")) << consoleOutput(again);
  EXPECT_NE(readTestFile("QXNODE2/DOOR.SYS").find("\r\nBOB RAY\r\n"), std::string::npos);
  hangUpConsole(again);
  EXPECT_EQ(waitForExit(again), 0);
  hangUpConsole(ann);
  EXPECT_EQ(waitForExit(ann), 0);
}

TEST(NodeWrapper, AllNodesBusy) {
  NodeMarket m;
  PtyRun first = startNode({"--market", m.path(), "--nodes", "1", "ANN LEE"});
  // The second call may start only when the first is known to hold the single node, otherwise
  // either could win it.
  ASSERT_TRUE(waitForConsole(first, "To Continue...")) << consoleOutput(first);
  PtyRun second = startNode({"--market", m.path(), "--nodes", "1", "BOB RAY"});
  // Busy nodes end with status 1, while arguments that are refused end with 2.
  EXPECT_EQ(waitForExit(second), 1);
  EXPECT_NE(consoleOutput(second).find("All 1 nodes are busy. Please call again later."), std::string::npos)
      << consoleOutput(second);
  hangUpConsole(first);
  EXPECT_EQ(waitForExit(first), 0);
}

TEST(NodeWrapper, NamesAndSettingsThatCannotBeUsedAreRefusedBeforeAnythingIsWritten) {
  NodeMarket m;
  // Arguments added after --market, and a piece of the message expected for them. The alphabet is
  // 26 letters, one over the limit for a name.
  struct Case {
    std::vector<std::string> args;
    const char* shown;
  } cases[] = {
      {{""}, "must not be empty"},
      {{" ANN"}, "must not be empty or start or end with a blank"},
      {{"ANN\r\nCOM0:"}, "letters, digits, blanks and . - _ ' only"},
      {{"ANN;rm -rf x"}, "letters, digits, blanks and . - _ ' only"},
      {{"../../etc"}, "letters, digits, blanks and . - _ ' only"},
      {{"$(id)"}, "letters, digits, blanks and . - _ ' only"},
      {{"ABCDEFGHIJKLMNOPQRSTUVWXYZ"}, "longer than 25 characters"},
      {{"--nodes", "0", "ANN"}, "--nodes must be a whole number from 1"},
      {{"--minutes", "5x", "ANN"}, "--minutes must be a whole number from 1"},
      {{"--colour", "ANN"}, "unknown option '--colour'"},
      {{"ANN", "BOB"}, "usage: qxjorvo-node"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--market", m.path()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    PtyRun run = startNode(args);
    EXPECT_EQ(waitForExit(run), 2) << c.shown;
    EXPECT_NE(consoleOutput(run).find(c.shown), std::string::npos) << consoleOutput(run);
    // The cases share one market folder, so a lock or node folder left by one would also fail
    // those after it.
    EXPECT_FALSE(std::filesystem::exists("QXNODE1.lck")) << c.shown;
    EXPECT_FALSE(std::filesystem::exists("QXNODE1")) << c.shown;
  }
}

TEST(NodeWrapper, TheLineIsUtf8OnlyWhenAsked) {
  NodeMarket m;
  const std::string box = "\xE2\x95\x90";  // U+2550, the opening screen's double line, in UTF-8
  for (bool utf8 : {false, true}) {
    std::vector<std::string> args = {"--market", m.path()};
    if (utf8) args.push_back("--utf8");
    args.push_back("ANN LEE");
    PtyRun run = startNode(args);
    ASSERT_TRUE(waitForConsole(run, "To Continue...")) << consoleOutput(run);
    EXPECT_EQ(consoleOutput(run).find(box) != std::string::npos, utf8) << utf8;
    // CD is the same double line in code page 437. Checking both forms in both modes shows that
    // exactly one encoding reaches the line.
    EXPECT_EQ(consoleOutput(run).find('\xCD') != std::string::npos, !utf8) << utf8;
    EXPECT_EQ(consoleOutput(run).find("[F8]=Return to the BBS"), std::string::npos);
    hangUpConsole(run);
    EXPECT_EQ(waitForExit(run), 0);
  }
}

}  // namespace node_wrapper_test
