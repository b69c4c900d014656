#include <gtest/gtest.h>

#include "door/terminal.h"
#include "tests/support/fake_door.h"
#include "tests/support/vt_screen.h"

namespace {

const std::string kCyan = "\033[1;36;40m";

}  // namespace

TEST(ReadLine, EchoesInTheInputColourAndEndsWithCrLf) {
  FakeDoor door({.ansi = true});
  door.typeOnLine("ab\r");
  door.s.outputText = "Name? ";
  readLine(door.s);
  EXPECT_EQ(door.s.inputLine, "ab");
  EXPECT_EQ(door.takeLine(), "\033[0;37;40mName? " + kCyan + "a" + kCyan + "b" + kCyan + "\r\r\n");
  EXPECT_FALSE(door.s.inInput);
}

TEST(ReadLine, EveryFormOfEnterIsOneEnter) {
  for (std::string enter : {std::string("\r"), std::string("\r\n"), std::string("\r\0", 2), std::string("\n")}) {
    FakeDoor door;
    door.typeOnLine("one" + enter + "two" + enter);
    readLine(door.s);
    EXPECT_EQ(door.s.inputLine, "one");
    readLine(door.s);
    EXPECT_EQ(door.s.inputLine, "two");
    EXPECT_EQ(door.takeLine(), "one\r\r\ntwo\r\r\n");
  }
}

TEST(ReadLine, BackspaceAndDeleteEditTheLine) {
  FakeDoor door;
  door.typeOnLine("\bab\x7f" "c\r");
  readLine(door.s);
  EXPECT_EQ(door.s.inputLine, "ac");
  // A backspace on an empty line sends nothing.
  EXPECT_EQ(door.takeLine(), "ab\b \bc\r\r\n");
}

TEST(ReadLine, ControlAndHighCharactersAreDropped) {
  FakeDoor door;
  door.typeOnLine(std::string("\xff\xfb\x00" "a\x1b\t\x80z\r", 9));
  readLine(door.s);
  EXPECT_EQ(door.s.inputLine, "az");
  EXPECT_EQ(door.takeLine(), "az\r\r\n");
}

TEST(ReadLine, The255thCharacterEndsTheLine) {
  FakeDoor door({.ansi = true});
  door.typeOnLine(std::string(255, 'x') + "more\r");
  readLine(door.s);
  EXPECT_EQ(door.s.inputLine, std::string(254, 'x'));
  std::string sent = door.takeLine();
  // The input colour applied at the start still waits in front of the empty line.
  std::string tail = kCyan + "x" + kCyan + "\033[0;37;40m\r\n\r\n";
  ASSERT_GE(sent.size(), tail.size());
  EXPECT_EQ(sent.substr(sent.size() - tail.size()), tail);
  readLine(door.s);
  EXPECT_EQ(door.s.inputLine, "more");
}

TEST(ReadLine, TheSysopMayTypeForTheCaller) {
  FakeDoor door;
  door.typeOnKeyboard("hi\r");
  readLine(door.s);
  EXPECT_EQ(door.s.inputLine, "hi");
  EXPECT_EQ(door.takeLine(), "hi\r\r\n");
  VtScreen screen;
  feedScreen(screen, door.takeConsole());
  EXPECT_EQ(screenRow(screen, 1).substr(0, 2), "hi");
  EXPECT_EQ(screenCell(screen, 1, 1).foreground, 96);  // light cyan
  EXPECT_EQ(screen.row, 2);
}

TEST(ReadLine, LocalCallReadsTheKeyboard) {
  FakeDoor door({.remote = false});
  door.typeOnKeyboard("ok\n");
  readLine(door.s);
  EXPECT_EQ(door.s.inputLine, "ok");
}

TEST(ReadLine, DiscardsCommandsTypedAhead) {
  FakeDoor door;
  door.s.typeAhead = "Y";
  door.typeOnLine("\r");
  readLine(door.s);
  EXPECT_EQ(door.s.typeAhead, "");
}

TEST(ContinuePrompt, PrintsItsPromptAndWaitsForEnter) {
  FakeDoor door({.ansi = true});
  door.typeOnLine("\r");
  continuePrompt(door.s);
  EXPECT_EQ(door.takeLine(), "\033[0;37;40mPress [\033[1;33;40mEnter\033[0;37;40m] To Continue..." + kCyan + "\r\r\n");
}

TEST(CommandWord, TypedAheadCommandsAreTakenOneAtATime) {
  FakeDoor door({.ansi = true});
  door.typeOnLine("q;y\r");
  door.s.outputText = "Cmd? ";
  readCommandWord(door.s);
  EXPECT_EQ(door.s.commandWord, "Q");
  door.takeLine();
  door.s.outputText = "Sure? ";
  readCommandWord(door.s);
  EXPECT_EQ(door.s.commandWord, "Y");
  EXPECT_EQ(door.takeLine(), "\033[0;37;40mSure? " + kCyan + "Y\r\n\033[0;37;40m\r\n");
}

TEST(CommandWord, WordsAndNumbers) {
  struct Case {
    const char* typed;
    std::vector<std::string> words;
  } cases[] = {
      {"b ibm\r", {"B", "I"}},
      {"buy 200\r", {"B", "200"}},
      {" ;;q ;; y;\r", {"Q", "Y"}},
      {"1000000\r", {"1000000"}},
      {"1000001\r", {"100000"}},
      {"9999999 5\r", {"999999"}},  // the cap also loses what was typed after the number
      {"2e6\r", {"2E6"}},            // above a million but shorter than six characters: kept whole
      {"5 2e6\r", {"5", "2E6"}},     // blanks do not count in a number: 52E6 is capped, nothing is lost
      {"0.5 -3 007\r", {"0.5", "-3", "007"}},
      {"12\r", {"12"}},
  };
  for (const Case& c : cases) {
    FakeDoor door;
    door.typeOnLine(c.typed);
    for (const std::string& word : c.words) {
      readCommandWord(door.s);
      EXPECT_EQ(door.s.commandWord, word) << c.typed;
    }
    EXPECT_EQ(door.s.typeAhead, "") << c.typed;
    EXPECT_EQ(door.takeLine().find('\0'), std::string::npos) << c.typed;  // nothing but what was typed is echoed
  }
}

TEST(CommandWord, TrimAndUpperCase) {
  DoorSession s;
  s.inputLine = "; a;b c ;";
  trimInput(s);
  EXPECT_EQ(s.inputLine, "a;b c");
  s.inputLine = "abc xyz 1\xe9";
  upperCaseInput(s);
  EXPECT_EQ(s.inputLine, "ABC XYZ 1\xe9");
}
