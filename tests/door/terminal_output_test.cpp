/*
 * Checks the bytes the door prints, both on the caller's line and on the sysop's console. The two
 * differ: the caller gets ANSI codes if the session has them, while the console is coloured in any
 * case and has its own status rows. Tests compare raw bytes, or feed the console's bytes to a
 * VtScreen and look at cells and cursor. Both outputs are gathered first, and the last tests fix
 * when they are really written.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include "door/door_platform.h"
#include "door/terminal.h"
#include "tests/support/fake_door.h"
#include "tests/support/vt_screen.h"

namespace terminal_output_test {

TEST(Printing, AnsiColourTravelsInFrontOfItsText) {
  FakeDoor door({.ansi = true});
  printLine(door.s, "Hello", 6);
  printLine(door.s, "World");
  printPart(door.s, "a", 9);
  // Colour 9 takes two sequences, one for the background and one for the text. A print without a
  // colour falls back to plain white instead of keeping the yellow before it.
  EXPECT_EQ(door.takeLine(), "\033[1;33;40mHello\r\n\033[0;37;40mWorld\r\n\033[1;47m\033[0;31ma");
  EXPECT_EQ(door.s.pendingColour, 0);
  EXPECT_EQ(door.s.outputText, "");
}

// Plain mode drops the colour codes but keeps the bell and the form feed. "Centre" has six
// letters, so (80 - 6) / 2 = 37 blanks go in front.
TEST(Printing, PlainModeSendsOnlyTextLineEndsAndBells) {
  FakeDoor door;
  printLine(door.s, "Hello", 6);
  printErrorLine(door.s, "No such stock!");
  clearScreen(door.s);
  printCentred(door.s, "Centre", 3);
  EXPECT_EQ(door.takeLine(), "Hello\r\n\aNo such stock!\r\n\r\n\f\r\n" + std::string(37, ' ') + "Centre\r\n");
}

TEST(Printing, AClearInAnsiModeAlsoClearsAnXtermTypeScreen) {
  struct Case {
    bool ansi;
    std::string sent;
  } cases[] = {
      {false, "\f\r\n"},                                  // a plain caller keeps the form feed alone
      {true, "\033[0;37;40m\f\033[2J\033[H\r\n"},  // the form feed first, as a CP437 terminal clears on it
  };
  for (const Case& c : cases) {
    FakeDoor door({.ansi = c.ansi});
    printLine(door.s, "Old screen");
    door.takeLine();
    clearScreen(door.s);
    const std::string sent = door.takeLine();
    EXPECT_EQ(sent, c.sent) << c.ansi;
    const std::string console = door.takeConsole();
    const std::size_t clear = console.find("\033[2J");
    ASSERT_NE(clear, std::string::npos);
    EXPECT_EQ(console.find("\033[2J", clear + 1), std::string::npos) << "the console clears once";
    // A plain caller gets no clear sequence, so replaying it on the xterm-type screen would prove
    // nothing.
    if (!c.ansi) continue;
    VtScreen xterm;  // takes the form feed as a line feed
    // The old text is replayed first, because on this screen the form feed alone would leave it
    // standing in row 1.
    feedScreen(xterm, "Old screen\r\n" + sent);
    EXPECT_EQ(screenRow(xterm, 1), std::string(80, ' '));
    EXPECT_EQ(xterm.row, 2);  // below the home row, as after the form feed alone on a CP437 terminal
    EXPECT_EQ(xterm.column, 1);
  }
}

// Dropping the type-ahead keeps a command queued before the error from answering the next
// question. The bell goes down the line but not to the sysop's console.
TEST(Printing, AlertLineRingsTheCallerOnlyAndDropsTypeAhead) {
  FakeDoor door({.ansi = true});
  door.s.typeAhead = "Y";
  printErrorLine(door.s, "Wrong!");
  EXPECT_EQ(door.takeLine(), "\a\033[1;35;40mWrong!\r\n\033[0;37;40m\r\n");
  EXPECT_EQ(door.s.typeAhead, "");
  EXPECT_EQ(door.takeConsole().find('\a'), std::string::npos);
}

// With ANSI, 5000 pieces of an 11-byte colour code and dot make 55000 bytes, so the output is also
// compared across several flushes. A count of 0 must leave the waiting text for the next print,
// just as a loop that never runs does.
TEST(Printing, RepeatedPiecesSendWhatAsManyPrintsWould) {
  struct Case {
    FakeDoorOptions options;
    bool localMode;
    int colour;
    int count;
  } cases[] = {
      {{.ansi = true}, false, 0, 5000},  // every piece carries its colour
      {{.ansi = true}, false, 4, 3},
      {{}, false, 0, 5000},
      {{.displayOn = false}, false, 2, 7},
      {{.remote = false}, true, 0, 9},
      {{.ansi = true}, false, 0, 1},
      {{.ansi = true}, false, 0, 0},
  };
  for (const Case& c : cases) {
    std::string sent[2], shown[2];
    // Each way gets a fresh door, so colour, cursor and waiting text start out equal and any
    // difference in bytes comes from the printing.
    for (int way = 0; way < 2; ++way) {
      FakeDoor door(c.options);
      door.s.localMode = c.localMode;
      printLine(door.s, "Before", 6);
      door.s.outputText = "Ranking";  // text waiting goes out with the first piece
      if (way == 0) {
        for (int k = 0; k < c.count; ++k) printPart(door.s, ".", c.colour);
      } else {
        printRepeated(door.s, ".", c.count, c.colour);
      }
      printLine(door.s, "After");
      flushDoorOutput(door.s);
      sent[way] = door.takeLine();
      shown[way] = door.takeConsole();
    }
    EXPECT_EQ(sent[1], sent[0]) << c.count;
    EXPECT_EQ(shown[1], shown[0]) << c.count;
  }
}

// Both the pending colour and the one passed in are out of range, and neither adds a code in front
// of the text.
TEST(Printing, ColourOutsideTheTableChangesNothing) {
  FakeDoor door({.ansi = true});
  door.s.pendingColour = 12;
  printPart(door.s, "x", 12);
  EXPECT_EQ(door.takeLine(), "x");
}

// The indent is (80 - length) / 2 rounded down: 40 for an empty text, 39 for one character and 0
// for 79. From 80 characters on it stays 0, and the text is sent whole.
TEST(Printing, CentredLines) {
  struct Case {
    std::size_t length;
    std::size_t blanks;
  } cases[] = {{0, 40}, {1, 39}, {79, 0}, {80, 0}, {81, 0}};
  for (const Case& c : cases) {
    FakeDoor door;
    std::string text(c.length, 'x');
    printCentred(door.s, text);
    EXPECT_EQ(door.takeLine(), std::string(c.blanks, ' ') + text + "\r\n") << c.length;
  }
}

TEST(Printing, LocalCallSendsNothingToTheLineAndShowsOnTheConsole) {
  FakeDoor door({.remote = false});
  printLine(door.s, "Local", 2);
  VtScreen screen;
  feedScreen(screen, door.takeConsole());
  EXPECT_EQ(screenRow(screen, 1).substr(0, 5), "Local");
  EXPECT_EQ(screenCell(screen, 1, 1).foreground, 92);  // light green
}

TEST(Printing, DisplayOffLeavesTheConsoleAlone) {
  FakeDoor door({.displayOn = false});
  printLine(door.s, "Remote only");
  clearScreen(door.s);
  EXPECT_EQ(door.takeConsole(), "");
  // Switching the display off does not touch the line: the caller still gets the text and the
  // clear.
  EXPECT_EQ(door.takeLine(), "Remote only\r\n\f\r\n");
}

TEST(StatusLine, ClearScreenDrawsRows24And25) {
  FakeDoor door({.ansi = true});
  door.s.startClock = "09:58:07";
  clearScreen(door.s);
  VtScreen screen;
  feedScreen(screen, door.takeConsole());
  std::string row24 = screenRow(screen, 24);
  std::string name = "John Smith (38400-G)";
  // The title's 25 characters, the blanks and the right-aligned name fill 66 columns. The start
  // time and the current time, both cut to hours and minutes, take the other 14.
  EXPECT_EQ(row24, " Quarn Street Jorvo VK3.1" + std::string(66 - 25 - name.size(), ' ') + name + " 09:58 10:00  ");
  EXPECT_EQ(screenRow(screen, 25), " [F8]=Return to the BBS   [F9]=Display ON/OFF   [F10]=Chat ON   [Esc]=Chat OFF  ");
  EXPECT_EQ(screenCell(screen, 24, 1).foreground, 97);
  EXPECT_EQ(screenCell(screen, 24, 79).background, 44);
  EXPECT_EQ(screenCell(screen, 24, 80).background, 40);  // the status line is 79 wide
  EXPECT_EQ(screenCell(screen, 25, 2).foreground, 93);
  EXPECT_EQ(screen.top, 1);
  // Scrolling stops at row 23, so long output cannot push the two status rows away.
  EXPECT_EQ(screen.bottom, 23);
  EXPECT_EQ(screen.row, 1);
  EXPECT_EQ(screen.column, 1);
  EXPECT_EQ(door.takeLine(), "\033[0;37;40m\f\033[2J\033[H\r\n");
}

TEST(StatusLine, ClockIsRedrawnWhenTheMinuteChanges) {
  FakeDoor door;
  clearScreen(door.s);
  VtScreen screen;
  feedScreen(screen, door.takeConsole());
  printLine(door.s, "same minute");
  std::string sameMinute = door.takeConsole();
  // The screen keeps its state between feeds, so each batch of console bytes must be replayed in
  // order for the later rows and colours to be right.
  feedScreen(screen, sameMinute);
  EXPECT_EQ(sameMinute.find("10:00"), std::string::npos);
  door.clockSeconds += 60;
  printLine(door.s, "next minute", 4);
  std::string next = door.takeConsole();
  feedScreen(screen, next);
  // The current time starts at offset 73: 66 columns of title and name, a blank, the
  // five-character start time and another blank.
  EXPECT_EQ(screenRow(screen, 24).substr(73, 5), "10:01");
  EXPECT_EQ(door.s.lastClockMinute, "10:01:00");
  // The piece keeps its own colour (light red) after the clock is drawn.
  EXPECT_EQ(screenRow(screen, 2).substr(0, 11), "next minute");
  EXPECT_EQ(screenCell(screen, 2, 1).foreground, 91);
}

TEST(ConsoleText, UpdatesGoOutInOneWriteWhenTheDoorWaitsAndColoursAreSentOnlyWhenTheyChange) {
  FakeDoor door({.remote = false});
  std::vector<std::string> writes;
  // The sink takes the console's bytes in place of the usual output, so each call to it counts as
  // one write.
  platformOf(door.s).console.sink = [&](std::string_view bytes) { writes.emplace_back(bytes); };
  printPart(door.s, "a");
  printPart(door.s, "b");
  printPart(door.s, "c", 4);
  EXPECT_TRUE(writes.empty());
  waitForInput(door.s, 0);
  ASSERT_EQ(writes.size(), 1u);
  // The scroll region is reset at the first write. White is sent once for "ab", and a new code
  // follows when "c" changes the colour.
  EXPECT_EQ(writes[0], "\033[r\033[0;37;40mab\033[0;91;40mc");
}

TEST(LineOutput, GatheredUntilTheDoorWaitsPausesOrHoldsAFewKilobytes) {
  FakeDoor door;
  int callerFd = door.callerFd;
  auto received = [&] {
    std::string out;
    char block[8192];
    for (;;) {
      pollfd p{callerFd, POLLIN, 0};
      // A timeout of 0 returns what has already arrived without waiting, so an empty result means
      // that nothing was sent yet.
      if (poll(&p, 1, 0) <= 0) return out;
      ssize_t n = ::read(callerFd, block, sizeof block);
      if (n <= 0) return out;
      out.append(block, static_cast<std::size_t>(n));
    }
  };
  printLine(door.s, "one");
  printLine(door.s, "two", 4);
  EXPECT_EQ(received(), "");
  waitForInput(door.s, 0);
  EXPECT_EQ(received(), "one\r\ntwo\r\n");
  printPart(door.s, "three");
  // A pause sends the gathered text as a wait does, so the caller is not left looking at an old
  // screen meanwhile.
  pauseFor(door.s, 1);
  EXPECT_EQ(received(), "three");
  // Exactly the flush size is enough to send the output at once, with neither a wait nor a pause.
  std::string block(kOutputFlushBytes, 'x');
  printPart(door.s, block);
  EXPECT_EQ(received(), block);
}

}  // namespace terminal_output_test
