#pragma once
// Regular-expression searches for the tests, compiled in one place: the
// standard <regex> is slow to build, and only these few forms are needed.

#include <optional>
#include <string>
#include <vector>

// True when `pattern` (ECMAScript syntax) matches somewhere in `text`.
bool containsPattern(const std::string& text, const std::string& pattern);
// `text` with every match of `pattern` replaced by `replacement`.
std::string replacePattern(const std::string& text, const std::string& pattern, const std::string& replacement);
// The first match of `pattern` in `text`: the whole match, then each group.
std::optional<std::vector<std::string>> firstMatch(const std::string& text, const std::string& pattern);
// Every match of `pattern` in `text`, in order, each as firstMatch gives it.
std::vector<std::vector<std::string>> allMatches(const std::string& text, const std::string& pattern);
