// QXSETUP: creates a new market in the current directory from QXSETUP.ini.

#include <exception>

#include "platform/local_console.h"
#include "setup/market_setup.h"

int main() {
  try {
    return runMarketSetup();
  } catch (const std::exception& e) {
    consolePrintLine();
    consolePrintLine(std::string("QXSETUP: ") + e.what(), 12);
    return 1;
  }
}
