/*
 * Runs console code in a child process on a pseudo-terminal and checks, from the other side, the
 * bytes it prints and the terminal settings it leaves. The child holds a RawModeGuard while it
 * works; the parent waits for a prompt, types, and compares output. Normal return, signals, exit
 * and terminate must each leave the terminal in its usual line mode.
 */
#include "platform/local_console.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <exception>

#include <gtest/gtest.h>

#include "tests/support/pty_harness.h"

namespace local_console_test {

// Looks at one flag from each part that raw mode changes: line editing, echo, CR to LF on input
// and output processing. A failed query counts as not restored.
bool terminalIsCooked(const PtyRun& run) {
  termios t{};
  if (tcgetattr(run.consoleSlave, &t) != 0) return false;
  return (t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_iflag & ICRNL) && (t.c_oflag & OPOST);
}

TEST(LocalConsole, SixteenColours) {
  // PC colours have blue as 1 and red as 4, while ANSI has red as 1 and blue as 4, so colour 1
  // gives 34 and colour 4 gives 31. Colours 8 to 15 repeat the first eight with bold.
  const char* expected[kColourCount] = {
      "\x1b[0;30;40m", "\x1b[0;34;40m", "\x1b[0;32;40m", "\x1b[0;36;40m",
      "\x1b[0;31;40m", "\x1b[0;35;40m", "\x1b[0;33;40m", "\x1b[0;37;40m",
      "\x1b[1;30;40m", "\x1b[1;34;40m", "\x1b[1;32;40m", "\x1b[1;36;40m",
      "\x1b[1;31;40m", "\x1b[1;35;40m", "\x1b[1;33;40m", "\x1b[1;37;40m"};
  for (int c = 0; c < kColourCount; ++c) EXPECT_EQ(colourSequence(c), expected[c]) << "colour " << c;
  EXPECT_EQ(colourSequence(16), "");
  EXPECT_EQ(colourSequence(-1), "");
}

TEST(LocalConsole, OutputKeyAndLineInRawMode) {
  PtyRun run = startPtyFunction([] {
    RawModeGuard raw;
    consolePrint("a", 11);
    consolePrint("b", 11);  // the console shows 11 already
    consolePrintLine("c", 4);
    consoleBell();
    consoleClearScreen();
    consolePrint("key?", 7);
    const int key = pollConsoleKey(3000);
    consolePrintLine(std::string("=") + static_cast<char>(key));
    const auto line = readConsoleLine(5);
    consolePrintLine("[" + line.value_or("none") + "]");
    const auto next = readConsoleLine(5);  // the LF after the CR does not end this line
    consolePrintLine("[" + next.value_or("none") + "]");
    return 0;
  });
  ASSERT_TRUE(waitForConsole(run, "key?"));
  // The second print adds no colour sequence because 11 is already shown. The colour changes come
  // only with c and key?.
  EXPECT_EQ(takeConsoleOutput(run),
            "\x1b[1;36;40mab\x1b[0;31;40mc\r\n\a\x1b[2J\x1b[H\x1b[0;37;40mkey?");
  typeOnConsole(run, "x");
  ASSERT_TRUE(waitForConsole(run, "=x\r\n"));
  takeConsoleOutput(run);
  // The literal is split because \x takes as many hex digits as follow, and would swallow the c,
  // d, e and f. After the rub-out, a and cdef fill the limit of five, so g and h are lost.
  typeOnConsole(run, "ab\x7f\x01" "cdefgh\r\n");
  ASSERT_TRUE(waitForConsole(run, "]\r\n"));
  // Backspace rubs out, a control key is ignored, keys past 5 are neither stored nor echoed.
  EXPECT_EQ(takeConsoleOutput(run), "ab\b \bcdef\r\n[acdef]\r\n");
  typeOnConsole(run, "ok\r");
  ASSERT_TRUE(waitForConsole(run, "[ok]\r\n"));
  EXPECT_EQ(waitForExit(run), 0);
  EXPECT_TRUE(terminalIsCooked(run));
  EXPECT_NE(consoleOutput(run).find("\x1b[0m"), std::string::npos);  // colours reset on the way out
}

TEST(LocalConsole, KeyPollWaitsInPollAndSeesTheEnd) {
  PtyRun run = startPtyFunction([] {
    RawModeGuard raw;
    const auto start = std::chrono::steady_clock::now();
    const int none = pollConsoleKey(150);
    const auto waited = std::chrono::steady_clock::now() - start;
    // 140 leaves a little slack below the 150 asked for. An early return would mean the poll did
    // not really wait.
    consolePrintLine(none == kNoKey && waited >= std::chrono::milliseconds(140) ? "timed out" : "wrong");
    // A closed input must be told apart from a timeout, or a caller polling in a loop would never
    // end.
    close(STDIN_FILENO);
    consolePrintLine(pollConsoleKey(1000) == kConsoleClosed ? "closed" : "wrong");
    consolePrintLine(readConsoleLine() ? "wrong" : "no line");
    return 0;
  });
  EXPECT_EQ(waitForExit(run), 0);
  EXPECT_NE(consoleOutput(run).find("timed out\r\nclosed\r\nno line\r\n"), std::string::npos) << consoleOutput(run);
}

TEST(LocalConsole, TerminalRestoredOnEveryWayOut) {
  // A signal while raw.
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    // The return type is spelled out because the body never returns a value to deduce it from.
    PtyRun run = startPtyFunction([]() -> int {
      RawModeGuard raw;
      consolePrintLine("raw");
      for (;;) pause();
    });
    // The text proves the guard is in place. A signal sent earlier could end the child before it
    // was raw, and the test would prove nothing.
    ASSERT_TRUE(waitForConsole(run, "raw"));
    kill(run.pid, sig);
    // 128 plus the signal number is the shell's convention, so SIGTERM (15) gives 143.
    EXPECT_EQ(waitForExit(run), 128 + sig);
    EXPECT_TRUE(terminalIsCooked(run)) << "signal " << sig;
  }
  // exit() without unwinding, and std::terminate.
  PtyRun exiting = startPtyFunction([] {
    static RawModeGuard raw;  // never destroyed before exit's handlers run
    std::exit(4);
    return 0;
  });
  EXPECT_EQ(waitForExit(exiting), 4);
  EXPECT_TRUE(terminalIsCooked(exiting));
  PtyRun terminating = startPtyFunction([] {
    RawModeGuard raw;
    std::terminate();  // what an exception nobody catches ends in
    return 0;
  });
  EXPECT_EQ(waitForExit(terminating), 128 + SIGABRT);
  EXPECT_TRUE(terminalIsCooked(terminating));
}

}  // namespace local_console_test
