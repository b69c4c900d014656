// QXMAINT [bulletinName]: the nightly maintenance of the market in the current directory.

#include <signal.h>

#include <string>
#include <vector>

#include "maint/maint_program.h"
#include "platform/clock.h"
#include "platform/local_console.h"
#include "platform/program_arguments.h"
#include "platform/random.h"

namespace {

const ProgramInfo kProgram{"QXMAINT", kMaintenanceVersion, "[BULLETIN]", 1,
                           {"Runs the nightly maintenance of the market in the current folder and writes",
                            "the ranking bulletins BULLETIN and BULLETING there (QXJORVO and QXJORVOG",
                            "without one). BULLETIN is a plain file name: no folder, no leading '-'."},
                           {}};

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

// Plain output: the pieces as they come (the console counts the dots), the day's
// news flashes counted too and named once at the end of their line.
struct PlainConsole {
  int newsFlashes = 0;

  void print(int colour, const std::string& piece) {
    if (piece == "News Flash...") {
      ++newsFlashes;
      return;
    }
    consolePrint(piece, colour);
  }
  void endLine() {
    consolePrintLine(newsFlashes == 0 ? "" : "with " + std::to_string(newsFlashes) + " news flash(es)");
    newsFlashes = 0;
  }
};

}  // namespace

int main(int argc, char** argv) {
  // A file grown past the size limit fails its write (reported) instead of killing the program.
  signal(SIGXFSZ, SIG_IGN);
  const ProgramArguments args = readProgramArguments(kProgram, std::vector<std::string>(argv + 1, argv + argc));
  if (args.action != ArgumentsAction::run) return args.exitStatus;
  if (!args.operands.empty() && !isPlainFileName(args.operands.front())) {
    return refuseArgument(kProgram, "the bulletin name must be a plain file name: '" + args.operands.front() + "'")
        .exitStatus;
  }
  PendingConsole pending;
  PlainConsole plain;
  MaintConsole console;
  if (consoleIsPlain()) {
    console.print = [&](int colour, const std::string& text) { plain.print(colour, text); };
    console.endLine = [&] { plain.endLine(); };
    console.clearScreen = [] {};
  } else {
    console.print = [&](int colour, const std::string& text) { pending.print(colour, text); };
    console.endLine = [&] { pending.endLine(); };
    console.clearScreen = [&] {
      pending.flush();
      consoleClearScreen();
    };
  }
  consolePlainStart(kProgram.name);
  const int status = runMaintenance(args.operands, console, readClock(), randomInt);
  pending.flush();
  consolePlainEnd(kProgram.name, status);
  return status;
}
