#pragma once
// Scratch folders for tests that need files of their own.

#include <string>

// A fresh, empty folder under /tmp whose name contains `tag`.
std::string makeScratchDir(const std::string& tag);

// Makes `folder` the current directory for the guard's lifetime.
struct CurrentDirectoryGuard {
  explicit CurrentDirectoryGuard(const std::string& folder);
  ~CurrentDirectoryGuard();
  CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
  CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;
  std::string previous;
};

// A scratch folder removed with everything in it when the object goes.
struct ScratchFolder {
  explicit ScratchFolder(const std::string& tag) : path(makeScratchDir(tag)) {}
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::string path;
};
