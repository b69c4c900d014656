// QXMAINT [bulletinName]: the nightly maintenance of the market in the current directory.

#include <signal.h>

#include <string>
#include <vector>

#include "maint/maint_program.h"
#include "platform/clock.h"
#include "platform/local_console.h"
#include "platform/random.h"

namespace {

// Console text gathered per colour and sent in pieces of a few hundred bytes,
// so that tens of thousands of progress dots cost a few writes, not one each.
struct PendingConsole {
  std::string text;
  int colour = -1;
  static constexpr std::size_t kFlushSize = 512;

  void flush() {
    if (!text.empty()) consolePrint(text, colour);
    text.clear();
  }
  void print(int newColour, const std::string& piece) {
    if (newColour != colour) {
      flush();
      colour = newColour;
    }
    text += piece;
    if (text.size() >= kFlushSize) flush();
  }
  void endLine() {
    consolePrintLine(text, colour);
    text.clear();
  }
};

}  // namespace

int main(int argc, char** argv) {
  // A file grown past the size limit fails its write (reported) instead of killing the program.
  signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  PendingConsole pending;
  MaintConsole console;
  console.print = [&](int colour, const std::string& text) { pending.print(colour, text); };
  console.endLine = [&] { pending.endLine(); };
  console.clearScreen = [&] {
    pending.flush();
    consoleClearScreen();
  };
  const int status = runMaintenance(args, console, readClock(), randomInt);
  pending.flush();
  return status;
}
