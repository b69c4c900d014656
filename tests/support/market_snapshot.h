#pragma once
// The bytes of a market's data files, to show that a run changed nothing.

#include <string>
#include <vector>

// The whole file, or "" when it cannot be read.
std::string fileContents(const std::string& path);

// The seven data files of the market in `folder`, in a fixed order.
std::vector<std::string> dataFileContents(const std::string& folder);
