/*
 * Writes and reads whole files in binary mode, so the CR LF line ends a test puts in come back
 * byte for byte.
 */
#include "tests/support/door_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

void writeTestFile(const std::string& name, const std::string& bytes) {
  std::filesystem::path file(name);
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string readTestFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
