// QXSETUP: creates a new market in the current directory from QXSETUP.ini.

#include <signal.h>

#include <exception>

#include "platform/local_console.h"
#include "setup/market_setup.h"

int main() {
  // A file grown past the size limit fails its write (reported) instead of killing the program.
  signal(SIGXFSZ, SIG_IGN);
  try {
    return runMarketSetup();
  } catch (const std::exception& e) {
    consolePrintLine();
    consolePrintLine(std::string("QXSETUP: ") + e.what(), 12);
    return 1;
  }
}
