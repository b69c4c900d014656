// The editor sees the market as it is now: a trader who registered on another
// node since the editor started is found, listed and messaged; the market's
// counts are today's; a delisting names a holder who bought since.

#include <gtest/gtest.h>

#include "editor/market_scan.h"
#include "tests/editor/editor_call.h"

namespace fresh_view_test {

const std::string kCommandPrompt = "Your Command, Sir [?=Help]? ";

// A new caller registers on the door, buys 100 QRN and hangs up.
void annaRegistersAndBuys() {
  Caller anna;
  anna.name = "ANNA NEW";
  PtyRun door = startCall(anna);
  ASSERT_TRUE(answer(door, "] To Continue...", ""));
  ASSERT_TRUE(answer(door, "Do you wish to register as a stock trader [y/N]? ", "y"));
  ASSERT_TRUE(answer(door, "Do you want instructions [y/N]? ", "n"));
  ASSERT_TRUE(answer(door, kCommandPrompt, "b"));
  ASSERT_TRUE(answer(door, "Enter [symbol] of stock to buy [?=List]? ", "qrn"));
  ASSERT_TRUE(answer(door, "How many shares do you wish to to buy [0]? ", "100"));
  ASSERT_TRUE(waitForLineTimes(door, kCommandPrompt, 2)) << lineOutput(door);
  stopPtyRun(door);
}

TEST(EditorFreshView, ATraderWhoRegisteredSinceTheEditorStartedIsFoundListedAndMessaged) {
  EditorMarket market;
  market.d.traders = {builtTrader("JOHN SMITH", 10000, kEditorToday)};
  market.write();
  PtyRun run = startLocalEditor();
  ASSERT_TRUE(loggedOn(run));
  // What the editor shows before she comes.
  ASSERT_TRUE(atConsole(run, "Editor Command", "m"));
  ASSERT_TRUE(atConsole(run, "Market Command", "s"));
  ASSERT_TRUE(waitForConsoleInOrder(run, "1 (records up to 2)", "Market Command")) << consoleOutput(run);
  ASSERT_TRUE(atConsole(run, "Market Command", "q"));

  annaRegistersAndBuys();

  ASSERT_TRUE(atConsole(run, "Editor Command", "t"));
  ASSERT_TRUE(atConsole(run, "Traders Command", "f"));
  ASSERT_TRUE(atConsole(run, "Part of the name", "anna"));
  ASSERT_TRUE(waitForConsoleInOrder(run, "   3  ANNA NEW", "1 trader(s).")) << consoleOutput(run);
  ASSERT_TRUE(atConsole(run, "Traders Command", "l"));
  ASSERT_TRUE(waitForConsoleInOrder(run, "   3  ANNA NEW", "2 trader(s).")) << consoleOutput(run);
  ASSERT_TRUE(atConsole(run, "Traders Command", "m"));
  ASSERT_TRUE(atConsole(run, "record number or part of name", "anna"));
  ASSERT_TRUE(atConsole(run, "Message to ANNA NEW (3)", "Welcome to the exchange"));
  ASSERT_TRUE(atConsole(run, "Send this message", "y"));
  ASSERT_TRUE(waitForConsole(run, "Written.")) << consoleOutput(run);
  ASSERT_TRUE(atConsole(run, "Traders Command", "q"));

  ASSERT_TRUE(atConsole(run, "Editor Command", "m"));
  ASSERT_TRUE(atConsole(run, "Market Command", "s"));
  ASSERT_TRUE(waitForConsoleInOrder(run, "2 (records up to 3)", "Market Command")) << consoleOutput(run);
  const std::string shown = consoleOutput(run);
  EXPECT_NE(shown.find("Share positions"), std::string::npos);
  EXPECT_NE(shown.substr(shown.find("Share positions")).find("1\r\n"), std::string::npos) << shown;
  ASSERT_TRUE(atConsole(run, "Market Command", "q"));

  // The question of a delisting names her: she bought after the editor started.
  ASSERT_TRUE(atConsole(run, "Editor Command", "c"));
  ASSERT_TRUE(atConsole(run, "Companies Command", "d"));
  ASSERT_TRUE(atConsole(run, "Which company", "qrn"));
  ASSERT_TRUE(waitForConsoleInOrder(run, "QRN Quarn Holdings cannot be delisted while it is held by:",
                                    "ANNA NEW (3): 100 shares"))
      << consoleOutput(run);
  ASSERT_TRUE(atConsole(run, "Companies Command", "q"));
  ASSERT_TRUE(waitForConsoleInOrder(run, "Editor Command", "]? "));
  quitEditor(run);

  const Numbered<BrokerMessage> messages = messagesInUse();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].second.trader, 3);
  EXPECT_NE(messages[0].second.text.find("Welcome to the exchange"), std::string::npos);
}

}  // namespace fresh_view_test
