/*
 * Drives readLine, continuePrompt and readCommandWord through a FakeDoor, which supplies bytes as
 * the caller's line or the sysop's keyboard and collects what the door sends. Input is queued
 * first, the read runs to its end, and then the session's inputLine or commandWord is compared
 * along with the exact echo. Where keys must arrive in stages, an onWait hook types the next ones
 * when the door waits, so the number and order of waits matter too. The trim and upper-case
 * helpers need no door and work on a bare DoorSession.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/terminal.h"
#include "platform/key_decoder.h"
#include "tests/support/fake_door.h"
#include "tests/support/vt_screen.h"

namespace line_input_test {

const std::string kCyan = "\033[1;36;40m";

// The input colour goes out again in front of each echoed piece, so "ab" and Enter carry three
// cyan codes. Enter itself is echoed as "\r\r\n".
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
  // The "\r\0" form needs its explicit length, since a string built from the bare literal would
  // stop at the NUL. Two lines are queued at once so that a leftover second byte of Enter would
  // show up as an empty second line.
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
  // The literal is split because "c" is a hex digit and would otherwise be read as part of "\x7f".
  // DEL takes back the "b", which the echo shows as "\b \b" before the "c".
  door.typeOnLine("\bab\x7f" "c\r");
  readLine(door.s);
  EXPECT_EQ(door.s.inputLine, "ac");
  // A backspace on an empty line sends nothing.
  EXPECT_EQ(door.takeLine(), "ab\b \bc\r\r\n");
}

TEST(ReadLine, ACallersCursorAndFunctionKeysAreOneKeyEachAndNeverTyped) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;  // the first typed at once, each next one when the door waits again
    std::string line;
    std::string echo;
  } cases[] = {
      {"cursor left", {"a\033[Db\r"}, "ab", "ab\r\r\n"},
      {"split across packets", {"a\033", "[", "A", "b\r"}, "ab", "ab\r\r\n"},
      {"a function key in pieces", {"\033O", "Px\r"}, "x", "x\r\r\n"},
      {"Home, End, Insert, Page Up", {"\033[1~\033[4~\033[2~\033[5~\033[H\033[Fy\r"}, "y", "y\r\r\n"},
      {"a modified cursor key", {"\033[1;5C", "z\r"}, "z", "z\r\r\n"},
      {"the Linux console's F1", {"\033[[", "Aw\r"}, "w", "w\r\r\n"},
      {"Delete edits as backspace", {"ab\033[3~c\r"}, "ac", "ab\b \bc\r\r\n"},
      {"Delete in pieces", {"ab\033[3", "~c\r"}, "ac", "ab\b \bc\r\r\n"},
      {"the caller's F8 and F10 are no sysop keys", {"\033[19~\033[21~k\r"}, "k", "k\r\r\n"},
      {"a lone Esc is an ignored key", {"\033", "", "q\r"}, "q", "q\r\r\n"},
      {"Esc and a key", {"\033q\r"}, "q", "q\r\r\n"},
  };
  for (const Case& c : cases) {
    FakeDoor door;
    door.typeOnLine(c.pieces[0]);
    std::size_t next = 1;
    door.onWait = [&] {
      // An empty piece is a wait during which nothing arrives, which lets a lone Esc settle before
      // "q" is typed. Once the pieces run out the hook types nothing more.
      if (next < c.pieces.size()) door.typeOnLine(c.pieces[next++]);
    };
    readLine(door.s);
    EXPECT_EQ(door.s.inputLine, c.line) << c.name;
    EXPECT_EQ(door.takeLine(), c.echo) << c.name;
    EXPECT_LE(door.waits, static_cast<int>(c.pieces.size()) + 1) << c.name << ": one wait per piece, no spinning";
  }
}

// The key "1" typed at the second wait would extend the fragment to "\033[21" if it were still
// held. Getting "1r" as the line therefore proves that the fragment was dropped first.
TEST(ReadLine, ACallersSequenceLeftIncompleteIsDroppedAfterItsTimeout) {
  FakeDoor door;
  door.typeOnLine("\033[2");
  double waitedFor = -1;
  door.onWait = [&] {
    if (door.waits == 1) waitedFor = door.keySeconds;  // the first wait lasts until the fragment settles
    if (door.waits == 2) door.typeOnLine("1r\r");
  };
  readLine(door.s);
  EXPECT_DOUBLE_EQ(waitedFor, kLineEscapeTimeoutSeconds);
  EXPECT_EQ(door.s.inputLine, "1r");  // the fragment is gone, the keys after it are the caller's
}

TEST(ReadLine, ControlAndHighCharactersAreDropped) {
  FakeDoor door;
  // The length 9 carries the string past its embedded NUL, and the split after "\x00" keeps the
  // "a" out of the hex escape.
  door.typeOnLine(std::string("\xff\xfb\x00" "a\x1b\t\x80z\r", 9));
  readLine(door.s);
  EXPECT_EQ(door.s.inputLine, "az");
  EXPECT_EQ(door.takeLine(), "az\r\r\n");
}

TEST(ReadLine, The255thCharacterEndsTheLine) {
  FakeDoor door({.ansi = true});
  // Of 255 characters 254 are kept: the last one acts as the end of the line and is not stored.
  // The "more" behind it stays queued, and the second readLine returns it.
  door.typeOnLine(std::string(255, 'x') + "more\r");
  readLine(door.s);
  EXPECT_EQ(door.s.inputLine, std::string(254, 'x'));
  std::string sent = door.takeLine();
  // The input colour applied at the start still waits in front of the empty line.
  std::string tail = kCyan + "x" + kCyan + "\033[0;37;40m\r\n\r\n";
  // Checked first because the unsigned subtraction below would wrap if less than the tail had been
  // sent.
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
  // A plain line read empties typeAhead, whereas readCommandWord takes its next word from there.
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
  // The first call returns "Q" and leaves "y" in typeAhead. The second takes it without anything
  // new on the line and prints the word after its prompt, as if it had been typed.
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

// In these cases a word is cut to its first letter, so "ibm" gives "I", while a number stays
// whole. A number above 1000000 is cut to six characters: 1000001 becomes 100000, but 1000000
// passes unchanged.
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
    // An empty typeAhead shows that the listed words were all there was; a surplus word would
    // still be waiting here.
    EXPECT_EQ(door.s.typeAhead, "") << c.typed;
    EXPECT_EQ(door.takeLine().find('\0'), std::string::npos) << c.typed;  // nothing but what was typed is echoed
  }
}

TEST(CommandWord, TrimAndUpperCase) {
  DoorSession s;
  // Blanks and semicolons go from both ends while those between words stay, because they separate
  // typed-ahead commands. Upper-casing leaves the high byte as it is.
  s.inputLine = "; a;b c ;";
  trimInput(s);
  EXPECT_EQ(s.inputLine, "a;b c");
  s.inputLine = "abc xyz 1\xe9";
  upperCaseInput(s);
  EXPECT_EQ(s.inputLine, "ABC XYZ 1\xe9");
}

}  // namespace line_input_test
