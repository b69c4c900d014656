/*
 * Gives a test its own folder under the system's temporary directory, runs it from there, and
 * reads and writes files by names relative to that folder.
 */
#include "tests/support/scratch_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qxdoor-XXXXXX").string();
  path = mkdtemp(pattern.data()) ? pattern : "";
  previous = std::filesystem::current_path().string();
  std::filesystem::current_path(path);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // Leave the folder before deleting it, or the process would be left in a directory that no
  // longer exists.
  std::filesystem::current_path(previous, ignored);
  std::filesystem::remove_all(path, ignored);
}

void ScratchFolder::write(const std::string& name, const std::string& bytes) const {
  std::filesystem::path file = std::filesystem::path(path) / name;
  // A name such as a/b.txt needs its folder a first; ofstream does not create folders.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string ScratchFolder::read(const std::string& name) const {
  std::ifstream in(std::filesystem::path(path) / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
