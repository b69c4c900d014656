#pragma once
// A whole call of the door on a small market (25 companies, one trader who
// holds 200 AAA), driven prompt by prompt from the command prompt.

#include <gtest/gtest.h>

#include <string>

#include "tests/game/door_call.h"
#include "tests/game/market_fixture.h"

constexpr int kPromptCallToday = 73;  // 14 March 2027 in a market started in 27
const std::string kCommandPromptText = "Your Command, Sir [?=Help]? ";

struct Step {
  std::string prompt;  // waited for on the caller's line
  std::string keys;    // then typed there, with Enter; "F10" is the sysop's key on the console
};

struct PromptCall {
  MarketFixture market;
  Caller caller;
  PtyRun run;

  PromptCall() {
    // 25 companies, so that the list of them pauses at its page prompt.
    for (char c = 'A'; c < 'A' + 25; ++c) {
      market.companies.push_back(MarketFixture::company(std::string(3, c), std::string("Company ") + c, 20));
    }
    market.traders = {MarketFixture::trader("JOHN SMITH", 10000, kPromptCallToday)};
    market.positions = {SharePosition{2, 3, 200, 70, 18}};
    market.write();
  }

  // Logs on and waits at the first command prompt.
  void logOn() {
    run = startCall(caller);
    ASSERT_TRUE(answer(run, "] To Continue...", ""));
    ASSERT_TRUE(answer(run, "] To Continue...", "", 2));
    ASSERT_TRUE(waitForLine(run, kCommandPromptText)) << lineOutput(run);
  }

  // Waits for the step's prompt, forgets what came before it, and types the step's keys.
  void go(const Step& step) {
    ASSERT_TRUE(waitForLine(run, step.prompt)) << "waiting for \"" << step.prompt << "\":\n" << lineOutput(run);
    takeLineOutput(run);
    if (step.keys == "F10") {
      typeOnLine(run, "z");  // F10 counts once the input has begun: the echo shows it has
      ASSERT_TRUE(waitForLine(run, "z"));
      typeOnConsole(run, "\033[21~");
    } else {
      typeOnLine(run, step.keys + "\r");
    }
  }
};
