#include "game/session/command_loop.h"

#include <set>

#include <gtest/gtest.h>

#include "game/dialogue/bad_command.h"
#include "game/session/command_table.h"

namespace {

TEST(CommandLoop, OnlyTheCapitalSysopIsTheSysop) {
  const std::pair<const char*, bool> cases[] = {
      {"SYSOP                    ", true}, {"Sysop                    ", false},
      {"SYSOP JONES              ", false}, {"SYSOP", false},  // the session's name is always padded
  };
  for (const auto& [name, sysop] : cases) {
    DoorSession s;
    s.fullName = name;
    EXPECT_EQ(callerIsSysop(s), sysop) << name;
  }
}

TEST(CommandLoop, EightDifferentBadCommandAnswers) {
  std::set<std::string> texts;
  for (int choice = 1; choice <= 8; ++choice) texts.insert(badCommandText(choice));
  EXPECT_EQ(texts.size(), 8u);
  EXPECT_EQ(badCommandText(1), "Bad command, please try again...");
  EXPECT_EQ(badCommandText(8), "Even Goofy can do better than that...");
}

TEST(CommandLoop, EveryAcceptedLetterHasItsCommand) {
  for (char letter : std::string("ABCDEGHIMNOPQRSXZ?")) EXPECT_NE(commandFor(letter), nullptr) << letter;
  for (char letter : std::string("FJKLTUVWY1")) EXPECT_EQ(commandFor(letter), nullptr) << letter;
  EXPECT_EQ(commandFor('H'), commandFor('Z'));
}

}  // namespace
