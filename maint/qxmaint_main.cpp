// QXMAINT [bulletinName]: the nightly maintenance of the market in the current directory.

#include <cstdio>
#include <string>
#include <vector>

#include "maint/maint_program.h"
#include "platform/clock.h"
#include "platform/random.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  MaintConsole console;
  console.print = [](int colour, const std::string& text) {
    std::printf("\x1b[%d;%dm%s", colour >= 8 ? 1 : 0, 30 + (colour & 7), text.c_str());
  };
  console.endLine = [] { std::fputs("\r\n", stdout); };
  console.clearScreen = [] { std::fputs("\x1b[2J\x1b[H", stdout); };
  const int status = runMaintenance(args, console, readClock(), randomInt);
  std::fputs("\x1b[0m", stdout);
  std::fflush(stdout);
  return status;
}
