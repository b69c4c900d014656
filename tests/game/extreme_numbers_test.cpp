// Numbers no caller should type, typed at the quantity prompts: each is
// refused or taken for what it is, and the door neither fails nor writes a
// trade it did not confirm. Run in the sanitized build too, where an
// overflowing conversion would stop the door.

#include <gtest/gtest.h>

#include "tests/game/prompt_call.h"
#include "tests/support/market_snapshot.h"

namespace extreme_numbers_test {

const char* const kExtremes[] = {"1e30",  "-1e30", "1e999", "-1e999", "3.5e38", "99999999999999999999",
                                 "32800", "-32800", "65536", "1e-30", ".00001", "1d38"};

void expectEveryExtremeRefused(PromptCall& call, const std::string& prompt) {
  for (const char* number : kExtremes) {
    call.go({prompt, number});
    ASSERT_TRUE(waitForLine(call.run, prompt)) << number << ":\n" << lineOutput(call.run);
    EXPECT_EQ(lineOutput(call.run).find("You bought"), std::string::npos) << number;
    EXPECT_EQ(lineOutput(call.run).find("You sold"), std::string::npos) << number;
  }
}

TEST(ExtremeNumbers, AtTheQuantityPromptsOfBuyingAndSelling) {
  const std::vector<Step> ways[] = {
      {{kCommandPromptText, "b"}, {"of stock to buy [", "bbb"}},
      {{kCommandPromptText, "s"}, {"of stock to sell [", "aaa"}},
  };
  const std::string quantityEnd[] = {"How many shares do you wish to to buy [0]? ", "sell [0]? "};
  for (int w = 0; w < 2; ++w) {
    PromptCall call;
    call.logOn();
    const std::vector<std::string> before = dataFileContents(call.market.folder.path);
    for (const Step& step : ways[w]) call.go(step);
    expectEveryExtremeRefused(call, quantityEnd[w]);
    stopPtyRun(call.run);
    EXPECT_EQ(dataFileContents(call.market.folder.path), before) << w;
  }
}

}  // namespace extreme_numbers_test
