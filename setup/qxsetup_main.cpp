// QXSETUP: creates a new market in the current directory from QXSETUP.ini.

#include <signal.h>

#include <exception>
#include <string>
#include <vector>

#include "platform/local_console.h"
#include "platform/program_arguments.h"
#include "setup/market_setup.h"
#include "setup/setup_dialogue.h"

namespace {

const ProgramInfo kProgram{"QXSETUP", kSetupVersion, "", 0,
                           {"Creates a new market in the current folder from the company list QXSETUP.ini,",
                            "after asking to continue and for the editor password. Over an existing market",
                            "it says how many traders it removes and keeps the old data files in a backup folder."},
                           {}};

}  // namespace

int main(int argc, char** argv) {
  const ProgramArguments args = readProgramArguments(kProgram, std::vector<std::string>(argv + 1, argv + argc));
  if (args.action != ArgumentsAction::run) return args.exitStatus;
  // A file grown past the size limit fails its write (reported) instead of killing the program.
  signal(SIGXFSZ, SIG_IGN);
  consolePlainStart(kProgram.name);
  int status = 1;
  try {
    status = runMarketSetup();
  } catch (const std::exception& e) {
    consolePrintLine();
    consolePrintLine(std::string("QXSETUP: ") + e.what(), 12);
  }
  consolePlainEnd(kProgram.name, status);
  return status;
}
