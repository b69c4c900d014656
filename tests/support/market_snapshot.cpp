#include "tests/support/market_snapshot.h"

#include <fstream>
#include <sstream>

std::string fileContents(const std::string& path) {
  // Copied through the stream buffer a block at a time: the power-cut tests
  // read thousands of markets, and a byte at a time is slow in the sanitizer build.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  if (in) bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> dataFileContents(const std::string& folder) {
  std::vector<std::string> all;
  for (const char* name : {"QXSTOCKS.dat", "QXTRADER.dat", "QXOWNERS.dat", "QXOPTION.dat", "QXSMSG.dat",
                           "QXPMSG.dat", "QXNEWS.dat"}) {
    all.push_back(fileContents(folder + "/" + name));
  }
  return all;
}
