// A caller pressing cursor, editing and function keys at the game's prompts,
// with the key's bytes split across writes as a network delivers them: each
// is one key, never typed into the answer; Delete edits as backspace does.

#include <gtest/gtest.h>

#include "tests/game/prompt_call.h"

namespace caller_keys_test {

const std::string kBuyPrompt = "Enter [symbol] of stock to buy [?=List]? ";
const std::string kQuantityPrompt = "How many shares do you wish to to buy [0]? ";

TEST(CallerKeys, KeysInPiecesAtTheBuyPromptAreNeverTyped) {
  PromptCall call;
  call.logOn();
  call.go({kCommandPromptText, "b"});
  ASSERT_TRUE(waitForLine(call.run, kBuyPrompt)) << lineOutput(call.run);
  takeLineOutput(call.run);
  // a, cursor up in two writes, a, b, Delete in two writes, a, F1, Home, Enter.
  for (const char* piece : {"a\033", "[A", "ab\033[3", "~a", "\033O", "P\033[1~\r"}) {
    typeOnLine(call.run, piece);
    drainFor(call.run, 20);
  }
  ASSERT_TRUE(waitForLine(call.run, kQuantityPrompt)) << lineOutput(call.run);
  const std::string shown = takeLineOutput(call.run);
  EXPECT_EQ(shown.rfind("aab\b \ba\r\r\n", 0), 0u) << shown;  // the echo: keys and the Delete's erasing only
  EXPECT_EQ(shown.find("Not Found"), std::string::npos) << shown;
  EXPECT_NE(shown.find("AAA"), std::string::npos) << shown;
}

}  // namespace caller_keys_test
