#pragma once
// A fresh folder for a test's files, made the current directory while the
// test runs and removed afterwards.

#include <string>

struct ScratchFolder {
  std::string path;
  std::string previous;
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  // Writes `name` (relative to the folder) with exactly `bytes`.
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
};
