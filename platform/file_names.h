#pragma once
// Names the door is given in capitals (the configuration file, the drop
// file, screen files) found on a file system that tells letter case apart.

#include <string>

// `path` with each of its parts matched without regard to letter case
// against what exists; a part with no match is kept as given (so a missing
// file keeps its name for the error report). An exact match wins.
std::string findPathIgnoringCase(const std::string& path);

// True when `path` names something that exists (symbolic links followed).
bool pathExists(const std::string& path);
