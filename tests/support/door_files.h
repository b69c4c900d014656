#pragma once
// Files for door tests in the current (scratch) folder.

#include <string>

// Writes `name` (folders made as needed) with exactly `bytes`.
void writeTestFile(const std::string& name, const std::string& bytes);
// The bytes of `name`, empty when it is missing.
std::string readTestFile(const std::string& name);
