// qxjorvo-sysop-log [folder]: prints the sysop log QXSMSG.dat of a market as
// text. Read only: safe while a caller plays.

#include <cstdio>
#include <string>

#include "market/sysop_log_reader.h"
#include "platform/failure.h"

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
    std::fprintf(stderr, "usage: qxjorvo-sysop-log [market folder]\n");
    return 2;
  }
  const std::string folder = argc == 2 ? argv[1] : ".";
  try {
    const SysopLog log = readSysopLog(folder);
    for (const std::string& line : log.lines) std::printf("%s\n", printableLogLine(line).c_str());
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      std::perror("qxjorvo-sysop-log: writing the log");
      return 1;
    }
    if (!log.problem.empty()) {
      std::fprintf(stderr, "qxjorvo-sysop-log: %s\n", log.problem.c_str());
      return 1;
    }
  } catch (const Failure& e) {
    std::fprintf(stderr, "qxjorvo-sysop-log: %s\n", e.what());
    return 1;
  }
  return 0;
}
