/*
 * Checks how a failure becomes a code, a text, two log lines and an orderly end of the call. Most
 * of the tests hand runDoor a small game function that fails or quits, then look at its result, at
 * DOORPRGM.err and at what the console or the caller received. The farewell stored in the session
 * is the path by which a failed call still ends, so it must be set before the failure occurs.
 */
#include "door/error_trap.h"

#include <new>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "door/terminal.h"
#include "platform/failure.h"
#include "tests/support/drop_file_fixtures.h"
#include "tests/support/fake_door.h"
#include "tests/support/door_files.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/vt_screen.h"

namespace error_trap_test {

// Printed without a line break, so the text that returnToBbs adds continues the same row. The
// start time is set here because a start-up that failed early may not have reached the point where
// it is filled in.
void thanksFarewell(DoorSession& s) {
  printPart(s, "Thanks ");
  s.startSeconds = static_cast<float>(platformOf(s).clock().secondsSinceMidnight);
  returnToBbs(s);
}

// No QXOPEN file exists in the scratch folders, so showing it fails with code 53. When the
// configuration is missing the game is never reached, and those tests set the farewell on the
// session themselves.
void missingScreenGame(DoorSession& s) {
  s.farewell = thanksFarewell;
  showScreenFile(s, "QXOPEN");
}

void failingFarewell(DoorSession&) { throw Failure(kFailPermissionDenied, "farewell failed"); }

// Fails twice: the exception leads into the trap, and the farewell the trap then calls throws as
// well.
void failingGame(DoorSession& s) {
  s.farewell = failingFarewell;
  throw std::out_of_range("index");
}

void quittingGame(DoorSession& s) {
  printLine(s, "in the game");
  returnToBbs(s);
}

// Codes 62, 61 and 0 have no text of their own and share the general one.
TEST(ErrorTrap, CodesHaveTheirTexts) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {
      {3, "Return w/o Gosub"},  {4, "Out of Data"},    {5, "Illegal Function Call"},
      {6, "Overflow"},          {7, "Out of Memory"},  {11, "Division by Zero"},
      {52, "Bad File Name or Number"}, {53, "File not found"}, {54, "Bad file mode"},
      {57, "Comm Port I/O Error"},     {64, "Bad file name specified"}, {70, "Permission denied"},
      {62, "Unspecified error"},       {61, "Unspecified error"},       {0, "Unspecified error"},
  };
  for (const Case& c : cases) EXPECT_EQ(failureText(c.code), c.text) << c.code;
}

// A Failure keeps the code it carries. overflow_error is itself a runtime_error, so it has to be
// recognised before the general case, which gives 0.
TEST(ErrorTrap, StandardExceptionsAreClassified) {
  EXPECT_EQ(failureCodeOf(std::bad_alloc()), kFailOutOfMemory);
  EXPECT_EQ(failureCodeOf(std::overflow_error("x")), kFailOverflow);
  EXPECT_EQ(failureCodeOf(std::out_of_range("x")), kFailIllegalFunctionCall);
  EXPECT_EQ(failureCodeOf(Failure(kFailDeviceUnavailable, "line")), kFailDeviceUnavailable);
  EXPECT_EQ(failureCodeOf(std::runtime_error("x")), 0);
}

TEST(ErrorTrap, LogLinesInTheirExactForm) {
  DoorSession s;
  ClockReading when;
  when.year = 1993;
  when.month = 12;
  when.day = 21;
  when.hour = 22;
  when.minute = 15;
  when.second = 3;
  // The 0 is the line number that appears in the second log line. The date is written month first,
  // and a second of 3 becomes "03".
  auto [first, second] = errorLogLines(s, 53, 0, when);
  EXPECT_EQ(first, "Quarn Street Jorvo --> File not found");
  EXPECT_EQ(second, "  Error 53 At Line 0 On 12-21-1993 At 22:15:03");
}

// The folder holds no qx.cfg, so the failure comes from start-up itself, before there is a board
// name or a drop file.
TEST(ErrorTrap, MissingConfigurationIsLoggedShownAndEndsThroughTheFarewell) {
  ScratchFolder folder("door");
  CurrentDirectoryGuard inFolder(folder.path);
  FakeDoor door({.remote = false});
  door.s.farewell = thanksFarewell;
  EXPECT_EQ(runDoor(door.s, "qx.cfg", missingScreenGame), 1);
  EXPECT_EQ(readTestFile("DOORPRGM.err"),
            "Quarn Street Jorvo --> File not found\r\n  Error 53 At Line 0 On 12-21-1993 At 10:00:00\r\n");
  std::string console = door.takeConsole();
  std::string reset = consoleResetSequence();  // the console is put back at the end
  // Without this check a shorter console text would make the subtraction below wrap round to a
  // huge position.
  ASSERT_GE(console.size(), reset.size());
  EXPECT_EQ(console.substr(console.size() - reset.size()), reset);
  VtScreen screen;
  feedScreen(screen, console.substr(0, console.size() - reset.size()));
  EXPECT_EQ(screenRow(screen, 1).substr(0, 14), "File not found");
  EXPECT_EQ(screenRow(screen, 2).substr(0, 55), "Please notify SYSOP: Pgm failure in Quarn Street Jorvo ");
  EXPECT_EQ(screenRow(screen, 3).substr(0, 19), "Error 53 in line 0 ");
  EXPECT_EQ(screenRow(screen, 4).substr(0, 34), "QX.CFG: No such file or directory ");  // which file
  EXPECT_EQ(screenRow(screen, 5).substr(0, 18), "Thanks POOF %#$@&!");
}

// The sysop's log gets the details of both calls, while the remote caller is sent no error text. A
// fresh door is made for each pass, so just the log file carries over.
TEST(ErrorTrap, TwoFailuresAppendFourLinesAndTheCallerSeesOnlyTheFarewell) {
  ScratchFolder folder("door");
  CurrentDirectoryGuard inFolder(folder.path);
  writeTestFile("qx.cfg", configurationText("DOOR.SYS"));
  writeTestFile("DOOR.SYS", doorSysText({{1, "COM1:"}, {20, "NG"}}));
  for (int call = 0; call < 2; ++call) {
    FakeDoor door({.remote = false});
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    platformOf(door.s).openLine = [&](int, long) {
      SerialLine line = serialLineOnFds(pair[0], pair[0]);
      // The line takes over pair[0] and closes it, which is why the test closes pair[1] alone.
      line.ownsFds = true;
      return line;
    };
    EXPECT_EQ(runDoor(door.s, "QX.CFG", missingScreenGame), 1);
    // One byte is kept back for the ending zero. runDoor has returned by now, so its output is
    // already waiting in the socket.
    char sent[512] = {};
    ssize_t n = read(pair[1], sent, sizeof sent - 1);
    ASSERT_GT(n, 0);
    EXPECT_EQ(std::string(sent, static_cast<std::size_t>(n)),
              "\f\r\nThanks POOF %#$@&!\r\nReturning to Quarn Board. Please stand by for a moment . . .\r\n");
    close(pair[1]);
  }
  std::string log = readTestFile("DOORPRGM.err");
  EXPECT_EQ(log, std::string("Quarn Street Jorvo --> File not found\r\n  Error 53 At Line 0 On 12-21-1993 At 10:00:00\r\n") +
                     "Quarn Street Jorvo --> File not found\r\n  Error 53 At Line 0 On 12-21-1993 At 10:00:00\r\n");
}

TEST(ErrorTrap, AFailureInsideTheTrapEndsTheCallAtOnce) {
  ScratchFolder folder("door");
  CurrentDirectoryGuard inFolder(folder.path);
  writeTestFile("qx.cfg", configurationText("DOOR.SYS"));
  writeTestFile("DOOR.SYS", doorSysText());
  FakeDoor door({.remote = false});
  EXPECT_EQ(runDoor(door.s, "qx.cfg", failingGame), 1);
  // The 44 characters are exactly the first log line up to its line end: 18 for the name, 5 for
  // the arrow and its blanks, 21 for the text.
  EXPECT_EQ(readTestFile("DOORPRGM.err").substr(0, 44), "Quarn Street Jorvo --> Illegal Function Call");
  // The log was written before the farewell was tried; the farewell threw before returnToBbs could
  // print its line.
  EXPECT_EQ(door.takeConsole().find("POOF"), std::string::npos);
}

TEST(ErrorTrap, AnUnwritableLogIsToldAfterTheFailureAndTheCallEndsThroughTheFarewell) {
  ScratchFolder folder("door");
  CurrentDirectoryGuard inFolder(folder.path);
  mkdir("DOORPRGM.err", 0700);  // not even root can append to a folder
  FakeDoor door({.remote = false});
  door.s.farewell = thanksFarewell;
  EXPECT_EQ(runDoor(door.s, "qx.cfg", missingScreenGame), 1);
  // The failure first, then what became of the log, then the farewell.
  std::string console = door.takeConsole();
  std::size_t failure = console.find("File not found\r\n");
  std::size_t file = console.find("QX.CFG: No such file or directory\r\n");
  std::size_t log = console.find("The error log could not be written: DOORPRGM.err: Is a directory\r\n");
  std::size_t farewell = console.find("POOF %#$@&!");
  // Only the two outer positions need this check. npos is the largest value, so if either message
  // between them were missing, the comparison with the one after it would fail.
  ASSERT_NE(failure, std::string::npos) << console;
  ASSERT_NE(farewell, std::string::npos) << console;
  EXPECT_LT(failure, file);
  EXPECT_LT(file, log);
  EXPECT_LT(log, farewell);
}

// The link's target must keep its content, and the refusal is reported like any other log that
// cannot be written. The system's reason after the last colon is left open.
TEST(ErrorTrap, ALinkInPlaceOfTheLogIsNotFollowed) {
  ScratchFolder folder("door");
  CurrentDirectoryGuard inFolder(folder.path);
  writeTestFile("outside.txt", "keep\n");
  ASSERT_EQ(symlink("outside.txt", "DOORPRGM.err"), 0);
  FakeDoor door({.remote = false});
  door.s.farewell = thanksFarewell;
  EXPECT_EQ(runDoor(door.s, "qx.cfg", missingScreenGame), 1);
  EXPECT_EQ(readTestFile("outside.txt"), "keep\n");
  EXPECT_NE(door.takeConsole().find("The error log could not be written: DOORPRGM.err: "), std::string::npos);
}

// A game that leaves through returnToBbs gives 0, where the failures above give 1.
TEST(RunDoor, AnOrderlyEndReturnsZero) {
  ScratchFolder folder("door");
  CurrentDirectoryGuard inFolder(folder.path);
  writeTestFile("qx.cfg", configurationText("DOOR.SYS"));
  writeTestFile("DOOR.SYS", doorSysText());
  FakeDoor door({.remote = false});
  EXPECT_EQ(runDoor(door.s, "qx.cfg", quittingGame), 0);
  EXPECT_NE(door.takeConsole().find("in the game"), std::string::npos);
}

}  // namespace error_trap_test
