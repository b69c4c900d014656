/*
 * Polls the keyboard without waiting, feeds the bytes found to the key decoder and hands out at
 * most one key per call.
 */
#include "platform/console_keyboard.h"

#include <cerrno>
#include <ctime>
#include <poll.h>
#include <unistd.h>

double monotonicSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

bool keyboardActive(const ConsoleKeyboard& k) { return k.fd >= 0 && !k.gone; }

std::optional<Key> readConsoleKey(ConsoleKeyboard& k) {
  if (keyboardActive(k)) {
    pollfd p{k.fd, POLLIN, 0};
    if (poll(&p, 1, 0) > 0) {
      // Input comes before a hang-up, so bytes still waiting when the line drops are read first.
      if (p.revents & POLLIN) {
        char bytes[256];
        ssize_t n = ::read(k.fd, bytes, sizeof bytes);
        if (n > 0) {
          feedKeyBytes(k.decoder, std::string_view(bytes, static_cast<std::size_t>(n)), monotonicSeconds());
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
          k.gone = true;
        }
      } else if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
        k.gone = true;
      }
    }
  }
  // Asked even when no bytes came or the keyboard is gone, because earlier bytes may still yield a
  // key.
  return takeKey(k.decoder, monotonicSeconds());
}
