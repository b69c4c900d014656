/*
 * Waits by sleeping in the kernel, in poll or nanosleep.
 */
#include "platform/input_wait.h"

#include <cerrno>
#include <ctime>
#include <poll.h>

void waitForReadable(std::initializer_list<int> fds, double seconds) {
  pollfd set[4];
  nfds_t n = 0;
  for (int fd : fds) {
    if (fd >= 0 && n < 4) set[n++] = pollfd{fd, POLLIN, 0};
  }
  // Rounds up, so 0.0001 s becomes 1 ms and not a poll that returns at once.
  int ms = seconds <= 0 ? 0 : static_cast<int>(seconds * 1000 + 0.999);
  ::poll(set, n, ms);
}

void sleepSeconds(double seconds) {
  if (seconds <= 0) return;
  timespec t{};
  t.tv_sec = static_cast<time_t>(seconds);
  t.tv_nsec = static_cast<long>((seconds - static_cast<double>(t.tv_sec)) * 1e9);
  // nanosleep puts the unslept remainder back in t, so an interrupted sleep resumes.
  while (nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}
