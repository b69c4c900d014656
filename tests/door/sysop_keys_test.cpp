/*
 * Checks the sysop's function keys and the chat, typed on the local keyboard while a caller is
 * connected. F8 ends the call during input or output, F9 switches the console display, and F10
 * opens a chat that Esc closes. F8 is looked for while the door prints, and other keys typed then
 * are kept for the next input. The chat tests use onWait hooks that watch chatMode, since each key
 * must arrive in the right phase of the read.
 */
#include <gtest/gtest.h>

#include "door/terminal.h"
#include "tests/support/fake_door.h"
#include "tests/support/vt_screen.h"

namespace sysop_keys_test {

// Escape sequences that a VT-type terminal sends for these keys. They act as sysop keys when typed
// on the keyboard; from the caller's line they are ignored.
const std::string kF8 = "\033[19~";
const std::string kF9 = "\033[20~";
const std::string kF10 = "\033[21~";

// Ends the call as a farewell must, by way of returnToBbs, after a marker text. The start time is
// moved to the present so that elapsed time counts from zero again.
void testFarewell(DoorSession& s) {
  printPart(s, "bye ");
  s.startSeconds = static_cast<float>(platformOf(s).clock().secondsSinceMidnight);
  returnToBbs(s);
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  // The search goes on one character after each hit, so overlapping matches count as well: "aa"
  // occurs twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(SysopKeys, F8SendsTheCallerBackToTheBbs) {
  FakeDoor door({.ansi = true});
  door.s.farewell = testFarewell;
  door.typeOnKeyboard(kF8);
  EXPECT_EQ(runToEnd([&] { readLine(door.s); }), 0);
  std::string sent = door.takeLine();
  EXPECT_NE(sent.find("\033[0;37;40m\r\n\033[0;37;40m\r\n\033[1;37;40mThe Sysop \033[1;33;40mhas requested that you "
                      "\033[1;36;40mreturn \033[1;33;40mto \033[1;31;40mthe BBS . . .\r\n\033[0;37;40mbye "),
            std::string::npos);
  EXPECT_NE(sent.find("POOF"), std::string::npos);
}

TEST(SysopKeys, F8ActsDuringOutputToo) {
  FakeDoor door;
  door.s.farewell = testFarewell;
  // The "ab" in front must not hide F8. Exactly one of the three lines gets out before the call
  // ends.
  door.typeOnKeyboard("ab" + kF8);
  EXPECT_EQ(runToEnd([&] {
              for (int i = 0; i < 3; ++i) printLine(door.s, "listing");
            }),
            0);
  EXPECT_EQ(count(door.takeLine(), "listing"), 1u);
}

// The keyboard is not asked at every piece of a long listing, but often enough
// that F8 pressed in the middle of one ends it there.
TEST(SysopKeys, F8PressedInTheMiddleOfALongListingEndsIt) {
  FakeDoor door;
  door.s.farewell = testFarewell;
  constexpr int kPieces = 1000000;
  int printed = 0;
  EXPECT_EQ(runToEnd([&] {
              for (; printed < kPieces; ++printed) {
                if (printed == 1000) door.typeOnKeyboard(kF8);
                // Nobody else reads the caller's end, so it is emptied regularly to keep unread
                // output from piling up.
                if (printed % 1000 == 0) door.takeLine();  // the caller reads along
                printPart(door.s, ".");
              }
            }),
            0);
  // The piece that ends the call is not counted, so a value above 1000 means that output went on a
  // little after F8 was pressed.
  EXPECT_GT(printed, 1000);
  EXPECT_LT(printed, kPieces);
}

TEST(SysopKeys, KeysTypedDuringOutputWaitForTheNextInput) {
  FakeDoor door;
  door.typeOnKeyboard("ok\r");
  printLine(door.s, "listing");
  readLine(door.s);
  EXPECT_EQ(door.s.inputLine, "ok");
}

TEST(SysopKeys, F9TurnsTheDisplayOffAndOnAgain) {
  FakeDoor door;
  door.typeOnKeyboard(kF9);
  door.typeOnLine("x\r");
  readLine(door.s);
  EXPECT_FALSE(door.s.displayOn);
  // Discards what was shown before the switch, so that the next check sees just the output made
  // with the display off.
  door.takeConsole();
  printLine(door.s, "unseen");
  EXPECT_EQ(door.takeConsole(), "");
  door.takeLine();

  // Switching back on clears both screens and draws the status rows again, which is why a form
  // feed comes before the echoed "y".
  door.typeOnKeyboard(kF9);
  door.typeOnLine("y\r");
  readLine(door.s);
  EXPECT_TRUE(door.s.displayOn);
  EXPECT_EQ(door.takeLine(), "\f\r\ny\r\r\n");  // the caller's screen is cleared too
  VtScreen screen;
  feedScreen(screen, door.takeConsole());
  EXPECT_EQ(screenRow(screen, 1).substr(0, 20), "[Screen Display On] ");
  EXPECT_EQ(screenRow(screen, 25).substr(0, 23), " [F8]=Return to the BBS");
}

TEST(Chat, F10ChatsUntilEscAndTheLineInputGoesOn) {
  FakeDoor door({.ansi = true});
  door.typeOnLine("ab");
  door.s.outputText = "? ";
  // Stage 0 opens the chat, stage 1 waits until it is active and types for both sides, and stage 2
  // waits for its end before finishing the line. A wait that fits no stage types nothing.
  int stage = 0;
  door.onWait = [&] {
    if (stage == 0) {
      door.typeOnKeyboard(kF10);
      stage = 1;
    } else if (stage == 1 && door.s.chatMode) {
      door.typeOnLine("hi\r");
      // DEL takes back the "o" and shows as "\b \b" in the expected output; Esc then closes the
      // chat.
      door.typeOnKeyboard("yo\x7f\033");
      stage = 2;
    } else if (stage == 2 && !door.s.chatMode) {
      door.typeOnLine("cd\r");
      stage = 3;
    }
  };
  readLine(door.s);
  EXPECT_EQ(door.s.inputLine, "cd");  // what was typed before the chat is gone
  const std::string cyan = "\033[1;36;40m";
  // The prompt "? " appears once, as it is not printed again after the chat. Enter in a chat is
  // echoed as "\r\n", whereas the line input ends with "\r\r\n".
  std::string expected = "\033[0;37;40m? " + cyan + "a" + cyan + "b" + cyan +
                         "\a\033[1;37;40m\r\nSysop CHAT active at 10:00\r\n\033[0;37;40m\r\n" +
                         cyan + "h" + cyan + "i" + cyan + "\r\n" + cyan + "y" + cyan + "o" + "\b \b" +
                         "\033[1;37;40m\r\nSysop CHAT ended at 10:00\r\n\033[0;37;40m\r\n"
                         "\033[0;37;40mThe DOOR program has been resumed . . .\r\n\033[0;37;40m\r\n" +
                         cyan + "c" + cyan + "d" + cyan + "\r\r\n";
  EXPECT_EQ(door.takeLine(), expected);
  EXPECT_FALSE(door.s.chatMode);
}

TEST(Chat, F10TwiceGivesOneChatAndWorksAgainAtTheNextInput) {
  FakeDoor door;
  // The second F10 arrives inside the chat and the third after Esc, still within the same input.
  // Neither may open another chat, so the count below is one.
  std::string keys = kF10 + kF10 + "\033" + kF10;
  door.onWait = [&] {
    if (!keys.empty()) {
      door.typeOnKeyboard(keys);  // F10 acts only once the input has begun
      keys.clear();
    } else if (!door.s.chatMode) {
      door.typeOnLine("\r");
    }
  };
  readLine(door.s);
  EXPECT_EQ(count(door.takeLine(), "Sysop CHAT active"), 1u);
  // The key is switched off by the time the read ends, and the next readLine makes it work again,
  // as the second round shows.
  EXPECT_FALSE(door.s.chatKeyActive);
  keys = kF10 + "\033";
  readLine(door.s);
  EXPECT_EQ(count(door.takeLine(), "Sysop CHAT active"), 1u);
}

TEST(Chat, EscOutsideAChatIsAnIgnoredKey) {
  FakeDoor door;
  door.typeOnKeyboard("\033");
  door.onWait = [&] { door.typeOnLine("z\r"); };
  readLine(door.s);
  EXPECT_EQ(door.s.inputLine, "z");
  // A lone Esc is first held as the possible start of a sequence. It must be gone afterwards, or
  // it would swallow part of a later key.
  EXPECT_TRUE(platformOf(door.s).keyboard.decoder.pending.empty());
}

TEST(Chat, NeverInALocalCall) {
  FakeDoor door({.remote = false});
  // Without a remote caller there is nobody to chat with, so F10 is dropped and the "q" behind it
  // is read normally.
  door.typeOnKeyboard(kF10 + "q\r");
  readLine(door.s);
  EXPECT_EQ(door.s.inputLine, "q");
  EXPECT_EQ(door.takeConsole().find("CHAT"), std::string::npos);
}

}  // namespace sysop_keys_test
