/*
 * Runs short shell scripts under the harness to pin down what other tests rely on: a terminal for
 * the program, an optional second terminal as the caller's line, captured output, a chosen clock
 * and bounded waits. Each test sets options, starts a run, then waits for a marker text before it
 * types or hangs up. That order matters, because the script must have reached the matching step
 * first.
 */
#include "tests/support/pty_harness.h"

#include <chrono>

#include <gtest/gtest.h>

namespace pty_harness_test {

PtyRunOptions shell(const std::string& script) {
  PtyRunOptions o;
  o.program = "/bin/sh";
  o.args = {"-c", script};
  return o;
}

TEST(PtyHarness, ConsoleIsTheProgramsTerminal) {
  // Echo goes off before "ready" is printed; otherwise the typed text would show up in the console
  // output as well.
  PtyRun run = startPtyRun(shell("stty -echo; stty size; printf 'ready\\n'; read x; printf 'got:%s\\n' \"$x\"; exit 3"));
  ASSERT_TRUE(waitForConsole(run, "ready"));
  EXPECT_NE(consoleOutput(run).find("25 80"), std::string::npos);
  takeConsoleOutput(run);
  // The terminal turns the carriage return into a newline, which is what ends the shell's read.
  typeOnConsole(run, "abc\r");
  EXPECT_TRUE(waitForConsole(run, "got:abc"));
  EXPECT_EQ(waitForExit(run), 3);
}

TEST(PtyHarness, CallerLineGoesThroughItsVariable) {
  PtyRunOptions o = shell(
      "stty -echo < \"$QXJORVO_COM1\"; printf 'hello caller\\r\\n' > \"$QXJORVO_COM1\"; "
      "read x < \"$QXJORVO_COM1\"; printf 'caller said %s\\n' \"$x\"");
  o.callerLine = true;
  PtyRun run = startPtyRun(o);
  ASSERT_TRUE(waitForLine(run, "hello caller\r\r\n")) << lineOutput(run);  // the line is cooked: ONLCR
  typeOnLine(run, "hi\r");
  EXPECT_TRUE(waitForConsole(run, "caller said hi"));
  EXPECT_EQ(waitForExit(run), 0);
}

TEST(PtyHarness, HangingUpEndsTheLine) {
  // The line is open before "waiting": a hang-up before the open would make the open fail instead.
  PtyRunOptions o = shell("exec 3< \"$QXJORVO_COM1\"; printf 'waiting\\n'; read x <&3; printf 'read ended %s\\n' $?");
  o.callerLine = true;
  PtyRun run = startPtyRun(o);
  ASSERT_TRUE(waitForConsole(run, "waiting"));
  // The read blocked on descriptor 3 must come back with a failure, and the script prints that
  // status before it ends normally with 0.
  hangUpLine(run);
  EXPECT_TRUE(waitForConsole(run, "read ended 1"));
  EXPECT_EQ(waitForExit(run), 0);
}

TEST(PtyHarness, EveryByteWrittenBeforeTheEndIsCaught) {
  // 50000 bytes are more than a terminal buffers, so the harness has to read while the script runs
  // and still collect the rest after it ends. Losing the tail would depend on timing, hence the
  // three rounds.
  PtyRunOptions o = shell("head -c 50000 /dev/zero | tr '\\0' x; printf 'bye' > \"$QXJORVO_COM1\"; printf end");
  o.callerLine = true;
  for (int i = 0; i < 3; ++i) {
    PtyRun run = startPtyRun(o);
    EXPECT_EQ(waitForExit(run), 0);
    EXPECT_EQ(consoleOutput(run), std::string(50000, 'x') + "end");
    EXPECT_EQ(lineOutput(run), "bye");
  }
}

TEST(PtyHarness, FakeTimeStartsAtTheGivenMoment) {
  PtyRunOptions o = shell("date '+%Y-%m-%d %H:%M'; printf 'workdir %s\\n' \"$(pwd)\"; printf 'v=%s\\n' \"$SOME_SETTING\"");
  o.fakeTime = "2026-03-14 10:00:00";
  o.workDir = "/tmp";
  o.env = {{"SOME_SETTING", "given"}};
  PtyRun run = startPtyRun(o);
  EXPECT_EQ(waitForExit(run), 0);
  // Compared to the minute only, since seconds may pass before date runs.
  EXPECT_NE(consoleOutput(run).find("2026-03-14 10:00"), std::string::npos) << consoleOutput(run);
  EXPECT_NE(consoleOutput(run).find("workdir /tmp"), std::string::npos);
  EXPECT_NE(consoleOutput(run).find("v=given"), std::string::npos);
}

TEST(PtyHarness, NothingWaitsForever) {
  PtyRun run = startPtyRun(shell("sleep 30"));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(waitForConsole(run, "never", 100));
  // -1 means the time ran out; it cannot be mistaken for an exit status, which is 0 or more.
  EXPECT_EQ(waitForExit(run, 200), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  PtyRun quick = startPtyRun(shell("printf 'last words'"));
  EXPECT_EQ(waitForExit(quick), 0);
  EXPECT_EQ(consoleOutput(quick), "last words");
  EXPECT_FALSE(waitForConsole(quick, "more", 100));  // the program has ended: no waiting
}

}  // namespace pty_harness_test
