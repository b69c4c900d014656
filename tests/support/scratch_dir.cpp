/*
 * Makes uniquely named folders under /tmp and undoes directory changes and folders in destructors,
 * throwing when setup fails but passing over errors during cleanup.
 */
#include "tests/support/scratch_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

std::string makeScratchDir(const std::string& tag) {
  std::string pattern = "/tmp/qx-" + tag + "-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  // mkdtemp rewrites the six X's in place, so it needs a writable, null-terminated buffer.
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder for " + tag);
  return name.data();
}

CurrentDirectoryGuard::CurrentDirectoryGuard(const std::string& folder) {
  char here[4096];
  if (getcwd(here, sizeof here) == nullptr) throw std::runtime_error("getcwd failed");
  // Saved before the move: if chdir then fails, the constructor throws with the directory
  // unchanged and no destructor runs.
  previous = here;
  if (chdir(folder.c_str()) != 0) throw std::runtime_error("cannot enter " + folder);
}

CurrentDirectoryGuard::~CurrentDirectoryGuard() {
  if (chdir(previous.c_str()) != 0) {
    // Nothing sensible is left to do in a destructor; the next test starts from wherever we are.
  }
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}
