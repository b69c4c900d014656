// The door framework as a whole program (a tiny probe game on it), with its
// console on one pseudo-terminal and the caller's line on another, or with
// the caller on the door's own terminal as Linux BBSes run a native door.

#include <csignal>
#include <fstream>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/console_screen.h"
#include "tests/support/door_files.h"
#include "tests/support/drop_file_fixtures.h"
#include "tests/support/pty_harness.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/vt_screen.h"

namespace door_program_test {

const std::string kCyan = "\033[1;36;40m";
const std::string kGrey = "\033[0;37;40m";
// Built from kGrey when the program starts, so it has to stay below it: constants in one file are
// initialised in the order they are written.
const std::string kPrompt = kGrey + "Command [\033[1;33;40mQ" + kGrey + "]? ";

// One prepared call: a scratch folder with the configuration and drop file, and the options to run
// the probe there. Nothing starts until startPtyRun, so a test can still change the options or the
// files after construction.
struct ProbeCall {
  ScratchFolder folder{"door-probe"};
  PtyRunOptions options;

  ProbeCall(const std::map<int, std::string>& doorSys, bool deviceLine, const std::string& lineEnd = "\r\n") {
    writeTestFile(folder.path + "/qx.cfg", configurationText("DOOR.SYS"));
    writeTestFile(folder.path + "/DOOR.SYS", doorSysText(doorSys, lineEnd));
    options.program = builtProgram("qx_door_probe");
    options.args = {"qx.cfg"};
    options.workDir = folder.path;
    options.callerLine = deviceLine;
    // Empty LC_ALL and LC_CTYPE count as unset, so LANG decides, and the result does not depend on
    // the locale of whoever runs the tests.
    options.env = {{"LANG", "C"}, {"LC_ALL", ""}, {"LC_CTYPE", ""}};
    options.fakeTime = "2026-03-14 10:00:00 x10";  // the farewell's pause passes quickly
  }
  std::string errorLog() const { return readTestFile(folder.path + "/DOORPRGM.err"); }
};

// The terminal is cooked again (as the harness made it) once the door has gone.
void expectCooked(const PtyRun& run) {
  termios t{};
  // Reads the settings through the harness's own end of the console, which still works after the
  // door has exited. A failed ASSERT here leaves just this helper, and the calling test goes on.
  ASSERT_EQ(tcgetattr(run.consoleSlave, &t), 0);
  EXPECT_TRUE(t.c_lflag & ICANON);
  EXPECT_TRUE(t.c_lflag & ECHO);
  EXPECT_TRUE(t.c_oflag & OPOST);
}

// Replays the raw bytes on an emulated screen, so that a test can check what stands in a row or
// cell rather than the order of the escape sequences.
VtScreen consoleScreen(const std::string& bytes, bool utf8 = false) {
  VtScreen screen;
  screen.utf8 = utf8;
  feedScreen(screen, bytes);
  return screen;
}

// Follows one caller from the first prompt to the farewell, comparing the bytes on the line
// exactly and the console mostly as a finished screen.
TEST(DoorProgram, RemoteCallOnASerialDevice) {
  ProbeCall call({{1, "COM1:"}, {10, "JOHN SMITH"}}, true);
  PtyRun run = startPtyRun(call.options);
  ASSERT_TRUE(waitForLine(run, "]? ")) << lineOutput(run);
  // Taking the output also empties it. Without that, the next wait for a prompt would be met at
  // once by this old one.
  EXPECT_EQ(takeLineOutput(run), "\033[1;32;40mProbe ready\r\n" + kPrompt);

  typeOnLine(run, "l\r");
  ASSERT_TRUE(waitForLine(run, "Line? "));
  EXPECT_EQ(takeLineOutput(run), kCyan + "l" + kCyan + "\r\r\n" + kGrey + "\r\n" + kGrey + "word=L\r\n" + kGrey + "Line? ");
  // Two deletes rub out the o and the l of helo, and lp then makes help. The line feed after the
  // return belongs to the same Enter and must not answer the next prompt.
  typeOnLine(run, "helo\x7f\x7f" "lp\r\n");
  ASSERT_TRUE(waitForLine(run, "]? "));
  EXPECT_EQ(takeLineOutput(run), kCyan + "h" + kCyan + "e" + kCyan + "l" + kCyan + "o\b \b\b \b" + kCyan + "l" + kCyan +
                                     "p" + kCyan + "\r\r\n\033[1;37;40mline=help\r\n" + kPrompt);

  typeOnLine(run, "e\r");
  ASSERT_TRUE(waitForLine(run, "]? "));
  std::string alert = takeLineOutput(run);
  EXPECT_NE(alert.find("\a\033[1;35;40mAlert!\r\n" + kGrey + "\r\n"), std::string::npos) << alert;

  // Drops what the console has shown so far, so that the screen examined below is built from the
  // redraw that the c command causes.
  takeConsoleOutput(run);
  typeOnLine(run, "c\r");
  ASSERT_TRUE(waitForLine(run, "]? "));
  EXPECT_NE(takeLineOutput(run).find(kGrey + "\f\033[2J\033[H\r\n"), std::string::npos);
  // The console is a separate terminal and may lag behind the line, so its output is awaited as
  // well before it is examined.
  ASSERT_TRUE(waitForConsoleInOrder(run, "word=C", "]? ")) << consoleOutput(run);
  std::string shown = consoleOutput(run);
  EXPECT_EQ(shown.find('\a'), std::string::npos);  // bells are for the caller only
  VtScreen screen = consoleScreen(shown);
  std::string row24 = screenRow(screen, 24);
  EXPECT_EQ(row24.substr(0, 25), " Quarn Street Jorvo VK3.1");
  // Offset 44 is column 45, and the 22 characters from there end at column 66.
  EXPECT_EQ(row24.substr(44, 22), "  JOHN SMITH (38400-G)");  // ends at column 66
  EXPECT_EQ(screenRow(screen, 25), " [F8]=Return to the BBS   [F9]=Display ON/OFF   [F10]=Chat ON   [Esc]=Chat OFF  ");
  EXPECT_EQ(screenCell(screen, 24, 2).background, 44);
  // The scrolling region stops at row 23, which keeps the two status rows in place while the
  // game's text scrolls.
  EXPECT_EQ(screen.bottom, 23);

  typeOnLine(run, "q\r");
  ASSERT_TRUE(waitForLine(run, "for a moment . . .\r\n")) << lineOutput(run);
  EXPECT_NE(lineOutput(run).find("\033[1;33;40mJOHN . . . \033[1;35;40mPOOF %#$@&!\r\n"), std::string::npos);
  EXPECT_EQ(waitForExit(run), 0);
  const std::string& console = consoleOutput(run);
  std::string reset = consoleResetSequence();  // scrolling and colours put back
  // Guards the subtraction below: with a shorter output the unsigned result would wrap and substr
  // would throw.
  ASSERT_GE(console.size(), reset.size());
  EXPECT_EQ(console.substr(console.size() - reset.size()), reset);
  expectCooked(run);
}

// A lost line is a normal end with status 0, but there is nobody left to thank, so the farewell
// must be missing. The carrier message still reaches the console although the local display is
// off.
TEST(DoorProgram, LostCarrierEndsTheCallAtOnce) {
  ProbeCall call({{1, "COM1:"}, {6, "N"}}, true);
  PtyRun run = startPtyRun(call.options);
  ASSERT_TRUE(waitForLine(run, "]? "));
  EXPECT_EQ(consoleOutput(run).find("Probe ready"), std::string::npos);  // the local display is off
  hangUpLine(run);
  EXPECT_EQ(waitForExit(run), 0);
  EXPECT_NE(consoleOutput(run).find("Carrier Lost...... Returning to Quarn Board\r\n"), std::string::npos);
  EXPECT_EQ(consoleOutput(run).find("Thanks"), std::string::npos);
  expectCooked(run);
}

TEST(DoorProgram, SysopKeysOnTheConsole) {
  ProbeCall call({{1, "COM1:"}, {20, "NG"}}, true);
  PtyRun run = startPtyRun(call.options);
  ASSERT_TRUE(waitForLine(run, "]? "));
  // F10 counts only once the line input has begun (it is dropped before): the echo of a key shows it has.
  takeLineOutput(run);
  typeOnLine(run, "z");
  ASSERT_TRUE(waitForLine(run, "z"));
  typeOnConsole(run, "\033[21~");  // F10
  ASSERT_TRUE(waitForLine(run, "Sysop CHAT active at "));
  typeOnLine(run, "hi\r");
  // The two terminals are separate queues: the sysop answers once the caller's words are through.
  ASSERT_TRUE(waitForLine(run, "hi\r\n"));
  // The lone Esc ends the chat, although the same byte also begins the function key sequences used
  // in this test.
  typeOnConsole(run, "yo\033");
  ASSERT_TRUE(waitForLine(run, "The DOOR program has been resumed . . .\r\n\r\n"));
  // One search over both messages and the closing line proves their order as well as their
  // presence.
  EXPECT_NE(lineOutput(run).find("hi\r\nyo\r\nSysop CHAT ended at "), std::string::npos) << lineOutput(run);
  takeLineOutput(run);
  ASSERT_TRUE(waitForConsole(run, "The DOOR program has been resumed . . .\r\n\r\n"));
  takeConsoleOutput(run);
  typeOnConsole(run, "\033[20~");  // F9: the display off
  ASSERT_TRUE(waitForConsole(run, "\033[2J\033[H")) << consoleOutput(run);  // the console cleared
  takeConsoleOutput(run);
  typeOnLine(run, "x\r");
  ASSERT_TRUE(waitForLine(run, "]? "));
  // Something that must not appear cannot be waited for, so the console is read for another 100 ms
  // before its absence is checked.
  drainFor(run, 100);
  EXPECT_EQ(consoleOutput(run).find("word=X"), std::string::npos);
  // The sysop ends the call here, and the caller gets the reason first and then the usual
  // farewell.
  typeOnConsole(run, "\033[19~");  // F8
  ASSERT_TRUE(waitForLine(run, "for a moment . . .\r\n"));
  EXPECT_NE(lineOutput(run).find("\r\n\r\nThe Sysop has requested that you return to the BBS . . .\r\n\r\nThanks For Probing"),
            std::string::npos);
  EXPECT_EQ(waitForExit(run), 0);
}

// The same file is checked at both ends: the caller receives its bytes unchanged, while the
// console gets the matching Unicode characters, such as U+2591 for byte B0.
TEST(DoorProgram, ScreenFilesAreCp437ForTheCallerAndUnicodeOnAUtf8Console) {
  ProbeCall call({{1, "COM1:"}, {20, "NG"}}, true);
  // Replaces the whole list set by ProbeCall, so the two empty variables are repeated to let LANG
  // decide again.
  call.options.env = {{"LANG", "C.UTF-8"}, {"LC_ALL", ""}, {"LC_CTYPE", ""}};
  // Byte 1A is the old end-of-file mark. What follows it, here the start of a SAUCE record, must
  // not be shown.
  writeTestFile(call.folder.path + "/qxopen", "Chart \xb0\xb1\xb2\xd9\r\nend\r\n\x1a" "SAUCE00");
  PtyRun run = startPtyRun(call.options);
  ASSERT_TRUE(waitForLine(run, "]? "));
  takeLineOutput(run);
  typeOnLine(run, "s\r");
  ASSERT_TRUE(waitForLine(run, "Continue..."));
  EXPECT_NE(lineOutput(run).find("\f\r\nChart \xb0\xb1\xb2\xd9\r\nend\r\n\r\nPress [Enter] To Continue..."),
            std::string::npos) << lineOutput(run);
  EXPECT_EQ(lineOutput(run).find("SAUCE"), std::string::npos);
  EXPECT_TRUE(waitForConsole(run, "Chart \u2591\u2592\u2593\u2518\r\n")) << consoleOutput(run);
  hangUpLine(run);
  EXPECT_EQ(waitForExit(run), 0);
}

// Runs the call twice, because a board can drop it in two ways: by a hang-up signal while the
// terminal stays open, or by closing the terminal. The drop file has bare line feeds here, as
// Linux software writes it.
TEST(DoorProgram, LinuxBbsRunsTheDoorOnItsOwnCookedTerminal) {
  for (bool bySignal : {true, false}) {
    ProbeCall call({{1, "COM1:"}, {2, "57600"}}, false, "\n");
    PtyRun run = startPtyRun(call.options);
    ASSERT_TRUE(waitForConsole(run, "]? ")) << consoleOutput(run);
    // The caller gets the game alone: no status line, no scrolling region, no console messages.
    EXPECT_EQ(takeConsoleOutput(run), "\033[1;32;40mProbe ready\r\n" + kPrompt);
    typeOnConsole(run, "l\n");  // Enter from a cooked terminal
    ASSERT_TRUE(waitForConsole(run, "Line? "));
    typeOnConsole(run, "abc\n");
    ASSERT_TRUE(waitForConsole(run, "line=abc\r\n"));
    ASSERT_TRUE(waitForConsole(run, "]? "));
    takeConsoleOutput(run);
    if (bySignal) {
      kill(run.pid, SIGHUP);  // the terminal stays open
      EXPECT_EQ(waitForExit(run), 0);
      drainFor(run, 50);
      // After the signal the door must write nothing more, as the terminal now belongs to the
      // board again.
      EXPECT_EQ(consoleOutput(run), "");
      expectCooked(run);
    } else {
      close(run.consoleMaster);
      // Marks the descriptor as closed, since the system may give the same number to another file.
      // With the terminal gone, its settings cannot be checked in this branch.
      run.consoleMaster = -1;
      EXPECT_EQ(waitForExit(run), 0);
    }
  }
}

TEST(DoorProgram, ATerminatingSignalPutsTheConsoleBack) {
  ProbeCall call({{1, "COM1:"}}, true);
  PtyRun run = startPtyRun(call.options);
  ASSERT_TRUE(waitForLine(run, "]? "));
  typeOnLine(run, "c\r");  // the status line and its scrolling region are drawn
  ASSERT_TRUE(waitForLine(run, "]? "));
  kill(run.pid, SIGTERM);
  // 128 + 15 = 143, the status by which a shell reports a program ended by SIGTERM.
  EXPECT_EQ(waitForExit(run), 128 + SIGTERM);
  const std::string& console = consoleOutput(run);
  std::string reset = consoleResetSequence();
  ASSERT_GE(console.size(), reset.size());
  EXPECT_EQ(console.substr(console.size() - reset.size()), reset);
  expectCooked(run);
}

// Port COM0: makes this a local call, so the sysop's console is also the caller's keyboard and
// screen.
TEST(DoorProgram, LocalCallOnTheConsole) {
  ProbeCall call({{1, "COM0:"}}, false);
  PtyRun run = startPtyRun(call.options);
  ASSERT_TRUE(waitForConsole(run, "]? "));
  typeOnConsole(run, "buy\r");
  ASSERT_TRUE(waitForConsole(run, "word=B"));
  // The F10 sequence and the q arrive in one write. The key has to be consumed whole and dropped,
  // so that the q behind it is still read as the command.
  typeOnConsole(run, "\033[21~q\r");  // no chat in a local call
  EXPECT_EQ(waitForExit(run), 0);
  EXPECT_EQ(consoleOutput(run).find("CHAT"), std::string::npos);
  EXPECT_NE(consoleOutput(run).find("POOF"), std::string::npos);
  expectCooked(run);
}

// Compare the test above: a hang-up also exits with status 0 and a restored terminal, but without
// the farewell.
TEST(DoorProgram, ALocalCallEndsWhenItsTerminalHangsUp) {
  ProbeCall call({{1, "COM0:"}}, false);
  PtyRun run = startPtyRun(call.options);
  ASSERT_TRUE(waitForConsole(run, "]? "));
  kill(run.pid, SIGHUP);
  EXPECT_EQ(waitForExit(run), 0);
  EXPECT_EQ(consoleOutput(run).find("POOF"), std::string::npos);
  expectCooked(run);
}

// Each row damages one thing in a working setup and names the error expected for it. The log, the
// console, the exit status and the terminal are then checked in the same way for every row.
TEST(DoorProgram, BadStartsEndThroughTheErrorTrap) {
  struct Case {
    const char* name;
    // Runs on the finished ProbeCall before the door starts, so it can remove or rewrite files and
    // add to the environment.
    std::function<void(ProbeCall&)> spoil;
    const char* firstLogLine;
    int code;
    const char* consoleDetail;  // the failure's own line on the console, naming the file
  } cases[] = {
      {"no configuration", [](ProbeCall& c) { unlink((c.folder.path + "/qx.cfg").c_str()); },
       "Quarn Street Jorvo --> File not found", 53, "QX.CFG: No such file or directory\r\n"},
      {"no drop file", [](ProbeCall& c) { unlink((c.folder.path + "/DOOR.SYS").c_str()); },
       "Quarn Street Jorvo --> File not found", 53, "DOOR.SYS: No such file or directory\r\n"},
      {"short DOOR.SYS", [](ProbeCall& c) { writeTestFile(c.folder.path + "/DOOR.SYS", doorSysText({}, "\r\n", 20)); },
       "Quarn Street Jorvo --> Unspecified error", 62, "DOOR.SYS"},
      {"no such device", [](ProbeCall& c) { c.options.env.emplace_back("QXJORVO_COM2", c.folder.path + "/no-such-tty"); },
       "Quarn Street Jorvo --> Comm Port I/O Error", 57, "/no-such-tty: No such file or directory\r\n"},
      // A line setting that names a file, a folder or a device that is no terminal is never opened as the line.
      {"a file as the line", [](ProbeCall& c) { c.options.env.emplace_back("QXJORVO_COM2", c.folder.path + "/passwd"); },
       "Quarn Street Jorvo --> Comm Port I/O Error", 57, "/passwd is not a terminal device\r\n"},
      {"a folder as the line", [](ProbeCall& c) { c.options.env.emplace_back("QXJORVO_COM2", c.folder.path); },
       "Quarn Street Jorvo --> Comm Port I/O Error", 57, " is not a terminal device\r\n"},
      {"a device that is no terminal", [](ProbeCall& c) { c.options.env.emplace_back("QXJORVO_COM2", "/dev/null"); },
       "Quarn Street Jorvo --> Comm Port I/O Error", 57, "/dev/null is not a terminal device\r\n"},
  };
  for (const Case& c : cases) {
    // The port is COM2: because the rows about the line redirect it through QXJORVO_COM2.
    ProbeCall call({{1, "COM2:"}}, false);
    const std::string systemFile = "root:x:0:0:root:/root:/bin/sh\n";
    // Written for each row, though one alone names it as the line. Comparing it after the run
    // shows that the door wrote nothing into it.
    writeTestFile(call.folder.path + "/passwd", systemFile);
    c.spoil(call);
    PtyRun run = startPtyRun(call.options);
    EXPECT_EQ(waitForExit(run), 1) << c.name;
    std::string log = call.errorLog();
    // If the log has no line end, find gives npos and the whole log is compared, so an empty log
    // fails here with a readable message.
    EXPECT_EQ(log.substr(0, log.find("\r\n")), c.firstLogLine) << c.name;
    EXPECT_NE(log.find("  Error " + std::to_string(c.code) + " At Line 0 On "), std::string::npos) << c.name;
    const std::string& console = consoleOutput(run);
    EXPECT_NE(console.find("Please notify SYSOP: Pgm failure in Quarn Street Jorvo\r\nError " + std::to_string(c.code) +
                           " in line 0\r\n"),
              std::string::npos)
        << c.name << ": " << console;
    EXPECT_NE(console.find(c.consoleDetail), std::string::npos) << c.name << ": " << console;
    EXPECT_EQ(readTestFile(call.folder.path + "/passwd"), systemFile) << c.name;
    expectCooked(run);
  }
}

// The console must show a question mark for each escape and bell byte of the name and keep the
// printable characters around them, so the sequences lose their effect but the name can still be
// recognised.
TEST(DoorProgram, ControlCharactersOfTheCallersNameReachTheConsoleHarmlessly) {
  // A name that would clear the sysop's screen and retitle the window.
  const std::string name = "JO\033[2J\033]0;owned\007HN SMITH";
  ProbeCall call({{1, "COM1:"}, {10, name}}, true);
  PtyRun run = startPtyRun(call.options);
  ASSERT_TRUE(waitForLine(run, "]? ")) << lineOutput(run);
  typeOnLine(run, "c\r");  // the status line, with the name, is drawn
  ASSERT_TRUE(waitForLine(run, "]? "));
  typeOnLine(run, "q\r");
  ASSERT_TRUE(waitForLine(run, "for a moment . . .\r\n")) << lineOutput(run);
  EXPECT_EQ(waitForExit(run), 0);
  const std::string& console = consoleOutput(run);
  EXPECT_NE(console.find("JO?[2J?]0;owned?HN SMITH (38400-G)"), std::string::npos) << console;
  // Searches everything the console received, so a copy of the name printed outside the status
  // line would be found too.
  EXPECT_EQ(console.find("\033]0;"), std::string::npos);
  EXPECT_EQ(console.find('\a'), std::string::npos);
  // The caller's own line keeps the name as the drop file gives it.
  EXPECT_NE(lineOutput(run).find("JO\033[2J\033]0;owned\007HN . . . "), std::string::npos) << lineOutput(run);
}

TEST(DoorProgram, AFailureInTheGameIsLoggedWithItsLocation) {
  ProbeCall call({{1, "COM1:"}, {20, "NG"}}, true);
  PtyRun run = startPtyRun(call.options);
  ASSERT_TRUE(waitForLine(run, "]? "));
  takeLineOutput(run);
  typeOnLine(run, "f\r");
  EXPECT_EQ(waitForExit(run), 1);
  EXPECT_NE(call.errorLog().find("Quarn Street Jorvo --> Bad file mode\r\n  Error 54 At Line 7 On "), std::string::npos);
  // The caller sees only the farewell.
  EXPECT_EQ(lineOutput(run), "f\r\r\n\r\nword=F\r\n\r\nThanks For Probing, JOHN . . . POOF %#$@&!\r\n"
                             "Returning to Quarn Board. Please stand by for a moment . . .\r\n");
}

TEST(DoorProgram, NonNumericMinutesEndTheCallAtTheFirstInput) {
  ProbeCall call({{1, "COM1:"}, {19, "lots"}, {20, "NG"}}, true);
  PtyRun run = startPtyRun(call.options);
  EXPECT_EQ(waitForExit(run), 0);
  EXPECT_NE(lineOutput(run).find("\r\n\aSorry but your time has expired!\r\n\r\n\r\nThanks For Probing"), std::string::npos)
      << lineOutput(run);
}

// At 100 times the speed the five minutes pass in about 3 seconds. Nothing is typed in that time,
// yet the call has to end by the expired time and not by the keyboard timeout.
TEST(DoorProgram, TimeWarningsAndExpiryOnAFastClock) {
  ProbeCall call({{1, "COM1:"}, {19, "5"}, {20, "NG"}}, true);
  call.options.fakeTime = "2026-03-14 10:00:00 x100";
  PtyRun run = startPtyRun(call.options);
  ASSERT_TRUE(waitForLine(run, "CAUTION! [3] minutes remaining before time expires...\r\n"));
  ASSERT_TRUE(waitForLine(run, "CAUTION! [2] minutes remaining before time expires...\r\n"));
  ASSERT_TRUE(waitForLine(run, "CAUTION! [1] minute remaining before time expires...\r\n"));
  ASSERT_TRUE(waitForLine(run, "Sorry but your time has expired!\r\n"));
  EXPECT_EQ(waitForExit(run), 0);
  EXPECT_EQ(lineOutput(run).find("Keyboard timeout"), std::string::npos);
}

TEST(DoorProgram, InactivityAcrossMidnightOnAFastClock) {
  ProbeCall call({{1, "COM1:"}, {19, "60"}, {20, "NG"}}, true);
  // Midnight comes 90 seconds into the call and the three idle minutes end after it, so the idle
  // time has to be counted correctly across the change of day. The 60 minutes allowed keep the
  // time warnings out of the way.
  call.options.fakeTime = "2026-03-14 23:58:30 x100";
  PtyRun run = startPtyRun(call.options);
  ASSERT_TRUE(waitForLine(run, "]? "));
  ASSERT_TRUE(waitForLine(run, "\r\n\r\n\aKeyboard timeout after three [3] minutes . . .\r\n\r\n"));
  EXPECT_EQ(waitForExit(run), 0);
  EXPECT_EQ(lineOutput(run).find("CAUTION"), std::string::npos);
}

TEST(DoorProgram, AnIdleDoorCostsAlmostNoCpu) {
  ProbeCall call({{1, "COM1:"}}, true);
  call.options.fakeTime.clear();  // waits as long as a real call's
  PtyRun run = startPtyRun(call.options);
  ASSERT_TRUE(waitForLine(run, "]? "));
  // Adds fields 14 and 15 of the Linux process status, the user and system time in clock ticks.
  // Splitting at spaces works because the program's name, field 2, contains none.
  auto cpuTicks = [&run] {
    std::ifstream stat("/proc/" + std::to_string(run.pid) + "/stat");
    std::string field;
    long ticks = 0;
    for (int i = 1; i <= 15 && stat >> field; ++i) {
      if (i == 14 || i == 15) ticks += std::stol(field);
    }
    return ticks;
  };
  long before = cpuTicks();
  // Keeps reading the terminals during the two seconds, and sends nothing that would give the door
  // work to do.
  drainFor(run, 2000);
  long used = cpuTicks() - before;
  // With the usual 100 ticks a second one tick is 10 ms, so the limit of 20 allows two ticks. A
  // door that polled without sleeping would use close to 2000 ms.
  EXPECT_LE(used * 1000 / sysconf(_SC_CLK_TCK), 20) << "milliseconds of CPU in 2 s of waiting";
  hangUpLine(run);
  EXPECT_EQ(waitForExit(run), 0);
}

}  // namespace door_program_test
