/*
 * Checks what interrupts or ends a call: an idle caller, the time limit, a maintenance closing, a
 * lost carrier and the return to the BBS. The tests set session times against the fake clock, then
 * run supervisionTick or a readLine during which the clock moves on. Code expected to end the call
 * runs inside runToEnd, after which the gathered output is compared. Most of these endings pass
 * through the session's farewell hook, which must be set beforehand and leads to returnToBbs.
 */
#include <gtest/gtest.h>

#include <optional>

#include "door/supervision.h"
#include "door/terminal.h"
#include "tests/support/fake_door.h"
#include "tests/support/vt_screen.h"

namespace supervision_test {

const std::string kThanks = "goodbye";

// Prints a marker, so the output shows when the farewell ran, then hands over to returnToBbs.
// Moving startSeconds to the present makes the elapsed time count from zero again for the closing
// steps.
void testFarewell(DoorSession& s) {
  printPart(s, kThanks);
  s.startSeconds = static_cast<float>(platformOf(s).clock().secondsSinceMidnight);
  returnToBbs(s);
}

// The ending as a caller without ANSI gets it; the coloured form is spelled out in the ReturnToBbs
// test.
const std::string kReturning = "POOF %#$@&!\r\nReturning to Test BBS. Please stand by for a moment . . .\r\n";

TEST(Inactivity, OneHundredAndEightySecondsIsNotYetATimeOut) {
  FakeDoor door;
  door.s.farewell = testFarewell;
  // The limit is passed, not reached: 180 idle seconds do nothing, and one second more ends the
  // call.
  door.s.lastKeySeconds = static_cast<float>(door.clockSeconds) - 180;
  supervisionTick(door.s);
  EXPECT_EQ(door.takeLine(), "");
  door.clockSeconds += 1;
  EXPECT_EQ(runToEnd([&] { supervisionTick(door.s); }), 0);
  EXPECT_EQ(door.takeLine(),
            "\r\n\r\n\aKeyboard timeout after three [3] minutes . . .\r\n\r\n" + kThanks + kReturning);
}

TEST(Inactivity, AnIdleCallerIsLetGoAfterThreeMinutes) {
  FakeDoor door({.ansi = true});
  door.s.farewell = testFarewell;
  door.typeOnLine("a");
  // The "a" is read but no Enter follows, so readLine keeps waiting until the idle time is 181
  // seconds, the first whole second above 180.
  EXPECT_EQ(runToEnd([&] { readLine(door.s); }), 0);
  std::string sent = door.takeLine();
  EXPECT_NE(sent.find("\a\033[1;31;40mKeyboard timeout after three [3] minutes . . .\r\n"), std::string::npos);
  EXPECT_EQ(door.waits, 181);  // one pass per second of the fake clock
}

// Each case starts at level 0 and goes straight to the level for its time left: with 60.5 seconds
// it reaches 4, so the three- and two-minute warnings are skipped. A warning comes up to a second
// early, as 180.5 seconds already counts as three minutes.
TEST(TimeLimit, WarningsComeOnceEachAndSkipThoseAlreadyPassed) {
  struct Case {
    float secondsLeft;
    int level;
    const char* text;
  } cases[] = {
      {181, 0, ""},
      {180.5f, 2, "CAUTION! [3] minutes remaining before time expires..."},
      {120.5f, 3, "CAUTION! [2] minutes remaining before time expires..."},
      {100, 3, "CAUTION! [2] minutes remaining before time expires..."},
      {60.5f, 4, "CAUTION! [1] minute remaining before time expires..."},
      {0.5f, 5, "Sorry but your time has expired!"},
      {-120, 5, "Sorry but your time has expired!"},
  };
  for (const Case& c : cases) {
    // A bare session is enough here because checkTimeLimit just records the warning in
    // pendingWarning and warningPending; the tests below see it printed by supervisionTick.
    DoorSession s;
    s.secondsAllowed = 1000;
    s.elapsedSeconds = 1000 - c.secondsLeft;
    checkTimeLimit(s);
    EXPECT_EQ(s.warningLevel, c.level) << c.secondsLeft;
    EXPECT_EQ(s.pendingWarning, c.text) << c.secondsLeft;
    EXPECT_EQ(s.warningPending, c.level > 0);
    // Clearing the flag stands for the warning having been shown. The level stays, and it is what
    // keeps the second check from giving the same warning again.
    s.warningPending = false;
    checkTimeLimit(s);
    EXPECT_FALSE(s.warningPending) << "given twice at " << c.secondsLeft;
  }
}

TEST(TimeLimit, FiveMinutesWarnAtTheFirstTickAndTheWarningIsShownInRed) {
  FakeDoor door({.ansi = true});
  // This leaves 180 seconds, already inside the three-minute band, so the warning is due before
  // any time has passed.
  door.s.secondsAllowed = 5 * 60 - 120;
  supervisionTick(door.s);
  EXPECT_EQ(door.takeLine(),
            "\033[0;37;40m\r\n\a\033[1;31;40mCAUTION! [3] minutes remaining before time expires...\r\n"
            "\033[0;37;40m\r\n");
  EXPECT_EQ(door.s.warningLevel, 2);
}

TEST(TimeLimit, TwoMinutesEndTheCallAtTheFirstTick) {
  FakeDoor door;
  door.s.farewell = testFarewell;
  // Nothing is left of the two minutes, so the first tick goes straight to level 5 and ends the
  // call.
  door.s.secondsAllowed = 2 * 60 - 120;
  EXPECT_EQ(runToEnd([&] { supervisionTick(door.s); }), 0);
  EXPECT_EQ(door.takeLine(), "\r\n\aSorry but your time has expired!\r\n\r\n" + kThanks + kReturning);
}

TEST(TimeLimit, ExpiryDuringALineEndsTheCall) {
  FakeDoor door;
  door.s.farewell = testFarewell;
  door.s.secondsAllowed = 150;  // expires before the caller counts as idle
  EXPECT_EQ(runToEnd([&] { readLine(door.s); }), 0);
  std::string sent = door.takeLine();
  EXPECT_NE(sent.find("CAUTION! [3] minutes"), std::string::npos);
  EXPECT_NE(sent.find("CAUTION! [1] minute remaining"), std::string::npos);
  EXPECT_NE(sent.find("Sorry but your time has expired!"), std::string::npos);
}

// askedClosing captures nothing, so its answer lives outside it. A test that sets this must reset
// it, or the next one would start with a closing announced.
std::optional<double> closingIn;  // what the program answers when the door asks
std::optional<double> askedClosing() { return closingIn; }

// Maintenance's notice: told at the tick after it is given, once, in the words
// and colour of the time warnings; the time left becomes at most what it says.
TEST(MaintenanceNotice, IsToldOnceAndCutsTheTimeLeftButNeverLengthensIt) {
  struct Case {
    std::optional<double> closing;
    float secondsAllowed;   // with nothing elapsed
    const char* told;       // "" for nothing
    float allowedAfter;
  };
  const Case cases[] = {
      {std::nullopt, 3000, "", 3000},
      {300, 3000, "NOTICE! The market closes for maintenance in [5] minutes...", 300},
      {290, 3000, "NOTICE! The market closes for maintenance in [5] minutes...", 290},
      {60, 3000, "NOTICE! The market closes for maintenance in [1] minute...", 60},
      {0, 3000, "NOTICE! The market closes for maintenance in [0] minutes...", 0},
      {600, 400, "NOTICE! The market closes for maintenance in [10] minutes...", 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    FakeDoor door;
    door.s.farewell = testFarewell;
    door.s.secondsAllowed = c.secondsAllowed;
    door.s.marketClosing = askedClosing;
    closingIn = c.closing;
    checkMarketClosing(door.s);
    const std::string told = c.told;
    EXPECT_EQ(door.takeLine(), told.empty() ? "" : "\r\n\a" + told + "\r\n\r\n");
    EXPECT_FLOAT_EQ(door.s.secondsAllowed, c.allowedAfter);
    // This flag keeps the notice from being repeated; an answer of nullopt leaves it false.
    EXPECT_EQ(door.s.closingTold, !told.empty());
    checkMarketClosing(door.s);
    EXPECT_EQ(door.takeLine(), "") << "told twice";
  }
  closingIn.reset();
}

TEST(MaintenanceNotice, TheTimeWarningsAndTheFarewellFollowIt) {
  FakeDoor door;
  door.s.farewell = testFarewell;
  door.s.secondsAllowed = 3000;
  door.s.marketClosing = askedClosing;
  door.s.closingAdvice = "Finish or leave.";
  // The notice says [2] minutes and cuts the 3000 seconds to 100, which lies in the two-minute
  // band, so that warning comes next. Expiry at 100 seconds also comes before the 180 idle seconds
  // are up, hence no keyboard timeout.
  closingIn = 100;
  EXPECT_EQ(runToEnd([&] { readLine(door.s); }), 0);
  closingIn.reset();
  const std::string sent = door.takeLine();
  const char* const inOrder[] = {"NOTICE! The market closes for maintenance in [2] minutes...\r\n",
                                 "Finish or leave.\r\n",
                                 "CAUTION! [2] minutes remaining before time expires...",
                                 "CAUTION! [1] minute remaining before time expires...",
                                 "Sorry but your time has expired!", kThanks.c_str()};
  // Each search begins at the previous hit, so finding all the texts also proves their order.
  std::size_t from = 0;
  for (const char* text : inOrder) {
    const std::size_t at = sent.find(text, from);
    ASSERT_NE(at, std::string::npos) << text << " in\n" << sent;
    from = at;
  }
  EXPECT_EQ(sent.find("Keyboard timeout"), std::string::npos);
}

// Stored times are seconds since midnight, so a difference across midnight gains 86400. The start
// at 86300 and the clock at 20 give 20 - 86300 + 86400 = 120 seconds elapsed; the last key at
// 86360 gives 60 idle.
TEST(Midnight, ElapsedAndIdleTimesCrossIt) {
  FakeDoor door({.clockSeconds = 86400 - 30});
  door.s.farewell = testFarewell;
  door.s.startSeconds = 86400 - 100;
  door.s.lastKeySeconds = 86400 - 40;
  door.clockSeconds = 86400 + 20;  // 00:00:20 the next day
  supervisionTick(door.s);
  EXPECT_FLOAT_EQ(door.s.elapsedSeconds, 120);
  EXPECT_FLOAT_EQ(door.s.idleSeconds, 60);
  EXPECT_FLOAT_EQ(secondsSince(5, 86399), 6);
}

TEST(ReturnToBbs, PausesTwoAndAHalfSecondsThenSaysGoodbyeAndClosesTheLine) {
  FakeDoor door({.ansi = true});
  door.s.startSeconds = static_cast<float>(door.clockSeconds);
  double before = door.clockSeconds;
  EXPECT_EQ(runToEnd([&] { returnToBbs(door.s); }), 0);
  // The pause is measured on the fake clock, which pausing moves forward.
  EXPECT_GE(door.clockSeconds - before, 2.5);
  EXPECT_EQ(door.takeLine(),
            "\033[1;35;40mPOOF %#$@&!\r\n\033[1;36;40mReturning to \033[1;37;40mTest BBS\033[1;36;40m. Please "
            "\033[1;31;40mstand by \033[1;36;40mfor a moment . . .\r\n");
  EXPECT_FALSE(platformOf(door.s).lineOpen);
  // Closing the line on purpose must not be reported as a lost carrier.
  EXPECT_EQ(door.takeConsole().find("Carrier Lost"), std::string::npos);
}

TEST(Carrier, LostCarrierEndsTheCallAtOnceAndTellsOnlyTheConsole) {
  // The display is off, yet the loss is still shown on the console, in light red.
  FakeDoor door({.displayOn = false});
  door.s.farewell = testFarewell;
  door.hangUp();
  EXPECT_EQ(runToEnd([&] { readLine(door.s); }), 0);
  VtScreen screen;
  feedScreen(screen, door.takeConsole());
  EXPECT_EQ(screenRow(screen, 2).substr(0, 36), "Carrier Lost...... Returning to Test");
  EXPECT_EQ(screenCell(screen, 2, 1).foreground, 91);
  EXPECT_FALSE(platformOf(door.s).lineOpen);
}

TEST(Carrier, PrintingToADeadLineIsNoFailureButTheNextTestEndsTheCall) {
  FakeDoor door;
  door.hangUp();
  printLine(door.s, "nobody hears this");
  flushDoorOutput(door.s);  // the gathered output goes out at the next wait
  // The failed write just marks the line as hung up; ending the call is left to testCarrier.
  EXPECT_TRUE(platformOf(door.s).line.hungUp);
  EXPECT_EQ(runToEnd([&] { testCarrier(door.s); }), 0);
}

TEST(Carrier, LocalCallHasNoCarrierTest) {
  FakeDoor door({.remote = false});
  testCarrier(door.s);
  closeLine(door.s);
  EXPECT_EQ(door.takeConsole().find("Carrier"), std::string::npos);
}

}  // namespace supervision_test
