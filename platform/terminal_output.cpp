/*
 * Writes bytes out whole and turns PC colour pairs into escape sequences, with colourChange
 * comparing a pair against the caller's ShownColour before it asks colourSequence for one.
 */
#include "platform/terminal_output.h"

#include <cerrno>
#include <unistd.h>

namespace {

// Indexed by PC colour; bits 0 and 2 swap places, so PC 1 becomes ANSI 4 and PC 6 becomes 3.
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

std::string colourSequence(ColourForm form, int foreground, int background) {
  const bool brightForeground = foreground >= 8;
  if (form == ColourForm::boldOnBlack) {
    return std::string("\033[") + (brightForeground ? "1" : "0") + ";3" +
           static_cast<char>('0' + ansiHueOfPcColour(foreground)) + ";40m";
  }
  // Foreground 12 on background 1 gives 90 + 1 and 40 + 4: ESC "[0;91;44m".
  const int fg = (brightForeground ? 90 : 30) + ansiHueOfPcColour(foreground);
  const int bg = (background < 8 ? 40 : 100) + ansiHueOfPcColour(background);
  return "\033[0;" + std::to_string(fg) + ";" + std::to_string(bg) + "m";
}

std::string colourChange(ShownColour& shown, ColourForm form, int foreground, int background) {
  if (foreground == shown.foreground && background == shown.background) return "";
  // Recorded before anything is sent, so the caller must write the returned text.
  shown = {foreground, background};
  return colourSequence(form, foreground, background);
}
