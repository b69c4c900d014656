#include "tests/support/market_snapshot.h"

#include <fstream>
#include <iterator>

std::string fileContents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> dataFileContents(const std::string& folder) {
  std::vector<std::string> all;
  for (const char* name : {"QXSTOCKS.dat", "QXTRADER.dat", "QXOWNERS.dat", "QXOPTION.dat", "QXSMSG.dat",
                           "QXPMSG.dat", "QXNEWS.dat"}) {
    all.push_back(fileContents(folder + "/" + name));
  }
  return all;
}
