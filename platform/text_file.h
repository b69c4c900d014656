#pragma once
// Whole small files (drop files, configuration, screens) read at once.

#include <string>
#include <vector>

// The bytes of the file at `path`; throws Failure (53 when it is missing).
std::string readWholeFile(const std::string& path);
// The lines of `text`, each without its line end (CR LF or LF alone); a last
// line without a line end counts, an empty text has no lines.
std::vector<std::string> splitLines(const std::string& text);
