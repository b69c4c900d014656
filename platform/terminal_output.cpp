#include "platform/terminal_output.h"

#include <cerrno>
#include <unistd.h>

namespace {

constexpr int kAnsiHueOfPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

bool writeWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    return false;
  }
  return true;
}

int ansiHueOfPcColour(int colour) { return kAnsiHueOfPcColour[colour & 7]; }
