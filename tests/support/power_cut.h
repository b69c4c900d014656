#pragma once
// What a power cut could leave on the disk at any moment of a run, built from
// the run's file calls (tests/support/file_call_log.h), in the manner of a
// crash-test file system: what was synced is there; each write since its
// file's last sync is kept, dropped, or torn at a sector (its first sector
// zeros, or only its first sector there); each create, rename, link and
// unlink since its folder's last sync is kept or lost. A cut is taken before
// every sync and folder call, and after the last call.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/file_call_log.h"

// Files by their path relative to a folder (those of subfolders as "SUB/NAME").
using FolderImage = std::map<std::string, LoggedBytes>;

FolderImage readFolderImage(const std::string& folder);
// Writes `image` into `folder`, emptied first.
void writeFolderImage(const std::string& folder, const FolderImage& image);

struct PowerCutState {
  std::string what;  // the cut and the fates, for a failure message
  FolderImage image;
};

struct PowerCuts {
  std::vector<PowerCutState> states;
  // The seven data files (as dataFileContents has them) at every moment of the
  // run at which no change was under way: no journal holding anything and no
  // switch marker. A state must open as one of these.
  std::vector<std::vector<std::string>> quiescent;
};

// `start`: the folder as it was on the disk when the calls began.
PowerCuts powerCuts(const FileCallLog& log, const FolderImage& start);

// The folder as a program killed after its first `calls` calls leaves it: a
// kill loses nothing the program wrote, only what it had still to do.
FolderImage imageAfterCalls(const FileCallLog& log, const FolderImage& start, std::size_t calls);

// Each state written into a scratch folder and the market opened there: the
// states that did not open, or opened as none of the quiescent markets, or
// failed `alsoCheck` (given the folder and the data files as opened; it
// returns what is wrong, or ""), each described.
std::vector<std::string> badPowerCutStates(
    const PowerCuts& cuts,
    const std::function<std::string(const std::string& folder, const std::vector<std::string>& opened)>& alsoCheck = {});
