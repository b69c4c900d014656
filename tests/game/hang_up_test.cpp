// The caller's line dropped at every kind of prompt: the door ends at once,
// puts the sysop's console back, and leaves the data files as they were
// before the dialogue (nothing is written before its last step) or as the
// last completed trade left them.

#include <signal.h>
#include <termios.h>

#include <gtest/gtest.h>

#include "tests/game/prompt_call.h"
#include "tests/support/market_snapshot.h"

namespace hang_up_test {

const std::string& kCommandPrompt = kCommandPromptText;
const std::string kBuyPrompt = "Enter [symbol] of stock to buy [?=List]? ";

enum class Drop { closeLine, hangUpSignal };

struct Scenario {
  const char* name;
  std::vector<Step> steps;  // from the command prompt, the last one's prompt is where the line drops
  Drop drop;
};

struct HangUpCall : PromptCall {
  void drop(Drop how) {
    if (how == Drop::closeLine) {
      hangUpLine(run);
    } else {
      kill(run.pid, SIGHUP);  // the line stays open, as some BBSes leave it
    }
  }

  void expectEndedAtOnce(const char* name) {
    const int status = waitForExit(run, 3000);
    EXPECT_GE(status, 0) << name << ": still running after the hang-up";
    EXPECT_LT(status, 128) << name << ": killed by a signal";
    termios t{};
    ASSERT_EQ(tcgetattr(run.consoleSlave, &t), 0);
    EXPECT_TRUE(t.c_lflag & ICANON) << name << ": console left raw";
    EXPECT_TRUE(t.c_lflag & ECHO) << name;
    EXPECT_EQ(lineOutput(run).find("Thanks For Playing"), std::string::npos) << name << ": farewell after a hang-up";
  }
};

TEST(HangUp, AtEveryKindOfPromptNothingOfTheDialogueIsWritten) {
  const Scenario scenarios[] = {
      {"symbol", {{kCommandPrompt, "b"}, {kBuyPrompt, ""}}, Drop::closeLine},
      {"quantity", {{kCommandPrompt, "b"}, {kBuyPrompt, "aaa"}, {"How many shares do you wish to to buy [0]? ", ""}},
       Drop::hangUpSignal},
      {"quantity to sell", {{kCommandPrompt, "s"}, {"of stock to sell [", "aaa"}, {"sell [0]? ", ""}},
       Drop::closeLine},
      {"yes/no", {{kCommandPrompt, "q"}, {"Are you sure [y/N]? ", ""}}, Drop::closeLine},
      {"page prompt", {{kCommandPrompt, "b"}, {kBuyPrompt, "?"}, {"]Nonstop? ", ""}}, Drop::hangUpSignal},
      {"chat", {{kCommandPrompt, "F10"}, {"Sysop CHAT active at ", ""}}, Drop::closeLine},
  };
  for (const Scenario& sc : scenarios) {
    HangUpCall call;
    call.logOn();
    const std::vector<std::string> before = dataFileContents(call.market.folder.path);
    for (std::size_t i = 0; i + 1 < sc.steps.size(); ++i) call.go(sc.steps[i]);
    ASSERT_TRUE(waitForLine(call.run, sc.steps.back().prompt)) << sc.name << ":\n" << lineOutput(call.run);
    call.drop(sc.drop);
    call.expectEndedAtOnce(sc.name);
    EXPECT_EQ(dataFileContents(call.market.folder.path), before) << sc.name;
  }
}

TEST(HangUp, AtTheContinuePromptOfTheLogOn) {
  for (Drop how : {Drop::closeLine, Drop::hangUpSignal}) {
    HangUpCall call;
    call.run = startCall(call.caller);
    ASSERT_TRUE(answer(call.run, "] To Continue...", ""));
    ASSERT_TRUE(waitForLineTimes(call.run, "] To Continue...", 2)) << lineOutput(call.run);
    // The log-on has written the log line; the rest of it waits for the answer.
    const std::vector<std::string> atThePrompt = dataFileContents(call.market.folder.path);
    call.drop(how);
    call.expectEndedAtOnce("continue");
    EXPECT_EQ(dataFileContents(call.market.folder.path), atThePrompt);
  }
}

TEST(HangUp, TerminatingTheDoorInADialogueWritesNothingOfIt) {
  for (int sig : {SIGTERM, SIGINT}) {
    HangUpCall call;
    call.logOn();
    const std::vector<std::string> before = dataFileContents(call.market.folder.path);
    call.go({kCommandPrompt, "b"});
    call.go({kBuyPrompt, "aaa"});
    ASSERT_TRUE(waitForLine(call.run, "How many shares do you wish to to buy [0]? "));
    kill(call.run.pid, sig);
    EXPECT_EQ(waitForExit(call.run, 3000), 128 + sig);  // the BBS sees its signal obeyed
    termios t{};
    ASSERT_EQ(tcgetattr(call.run.consoleSlave, &t), 0);
    EXPECT_TRUE(t.c_lflag & ICANON);
    EXPECT_EQ(dataFileContents(call.market.folder.path), before);
  }
}

TEST(HangUp, AfterACompletedTradeItStaysWritten) {
  HangUpCall call;
  call.logOn();
  const std::vector<std::string> before = dataFileContents(call.market.folder.path);
  call.go({kCommandPrompt, "b"});
  call.go({kBuyPrompt, "bbb"});
  call.go({"How many shares do you wish to to buy [0]? ", "100"});
  ASSERT_TRUE(waitForLine(call.run, "You bought 100 shares of BBB")) << lineOutput(call.run);
  ASSERT_TRUE(waitForLine(call.run, kCommandPrompt));
  const std::vector<std::string> afterTrade = dataFileContents(call.market.folder.path);
  EXPECT_NE(afterTrade, before);
  call.drop(Drop::closeLine);
  call.expectEndedAtOnce("after the trade");
  EXPECT_EQ(dataFileContents(call.market.folder.path), afterTrade);
  const TraderRecord t =
      decodeTraderRecord(MarketFixture::recordOf(kTradersFileName, kTraderRecordLength, 2));
  EXPECT_FLOAT_EQ(t.cash, 10000 - 1.03f * 100 * 20);
}

}  // namespace hang_up_test
