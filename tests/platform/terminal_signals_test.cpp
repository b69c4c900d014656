// The door's signals, in a child process of their own so that the test
// program keeps its handlers.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/terminal_mode.h"

namespace terminal_signals_test {

// Runs `body` in a child; its exit status, or 128 + the signal that ended it.
template <typename Body>
int inChild(Body body) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(TerminalSignals, TerminateAndInterruptWaitForTheNextWaitAndASecondOneIsFatal) {
  for (int sig : {SIGTERM, SIGINT}) {
    // The first one only asks: the program goes on to its next wait, which sees a hang-up.
    EXPECT_EQ(inChild([sig] {
                installTerminalSignalHandlers();
                raise(sig);
                return hangUpSignalled() && terminationSignalled() == sig ? 0 : 1;
              }),
              0);
    // Asked twice, it ends at once.
    EXPECT_EQ(inChild([sig] {
                installTerminalSignalHandlers();
                raise(sig);
                raise(sig);
                return 0;
              }),
              128 + sig);
    // Once the call has ended, the program ends of the signal it was sent.
    EXPECT_EQ(inChild([sig] {
                installTerminalSignalHandlers();
                raise(sig);
                endAsTerminated();
                return 0;
              }),
              128 + sig);
  }
}

TEST(TerminalSignals, AHangUpIsRecordedAndNothingElse) {
  EXPECT_EQ(inChild([] {
              installTerminalSignalHandlers();
              raise(SIGHUP);
              if (!hangUpSignalled() || terminationSignalled() != 0) return 1;
              endAsTerminated();  // no terminating signal came: returns
              return 0;
            }),
            0);
}

}  // namespace terminal_signals_test
