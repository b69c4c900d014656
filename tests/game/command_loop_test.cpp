/*
 * Checks the command table, the lookup by typed word, who counts as the sysop, and the answers to
 * a bad command. The lookup and the table are compared with fixed strings of letters, so adding or
 * removing a command means changing those strings as well.
 */
#include "game/session/command_loop.h"

#include <set>

#include <gtest/gtest.h>

#include "game/dialogue/bad_command.h"
#include "game/session/command_table.h"

namespace command_loop_test {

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
  // A set drops duplicates, so a size of 8 means no two choices share a text.
  std::set<std::string> texts;
  for (int choice = 1; choice <= 8; ++choice) texts.insert(badCommandText(choice));
  EXPECT_EQ(texts.size(), 8u);
  EXPECT_EQ(badCommandText(1), "Bad command, please try again...");
  EXPECT_EQ(badCommandText(8), "Even Goofy can do better than that...");
}

TEST(CommandLoop, EveryAcceptedLetterHasItsCommand) {
  for (char letter : std::string("ABCDEGHIMNOPQRSXZ?")) EXPECT_NE(commandFor(std::string(1, letter)), nullptr) << letter;
  for (char letter : std::string("FJKLTUVWY1")) EXPECT_EQ(commandFor(std::string(1, letter)), nullptr) << letter;
  for (const char* word : {"", "12", "AB", "??"}) EXPECT_EQ(commandFor(word), nullptr) << word;
  EXPECT_EQ(commandFor("H")->action, commandFor("Z")->action);
}

// The prompt, the dispatch and the help menu read one table: each listed line
// names its own letter, and only the editor is the sysop's.
TEST(CommandLoop, TheHelpMenuIsTheTablesListedLines) {
  std::string listed;
  for (const CommandEntry& command : commandTable()) {
    EXPECT_EQ(command.sysopOnly, command.letter == 'E') << command.letter;
    // H and ? are accepted letters without a line of their own in the menu, so the expected list
    // lacks them.
    if (command.helpLine == nullptr) continue;
    listed += command.letter;
    // Seven characters: three spaces, the letter and " - ".
    EXPECT_EQ(std::string(command.helpLine).substr(0, 7), std::string("   ") + command.letter + " - ") << command.letter;
  }
  EXPECT_EQ(listed, "ABCDEGIMNOPQRSXZ");
}

}  // namespace command_loop_test
