/*
 * Runs regular-expression searches and replacements for tests through one shared cache of compiled
 * patterns, copying matches into plain strings so that results do not depend on the searched text.
 */
#include "tests/support/text_patterns.h"

#include <map>
#include <mutex>
#include <regex>

namespace {

// Compiled once per pattern: a test may search thousands of lines with one.
const std::regex& compiled(const std::string& pattern) {
  // The lock covers lookup and insertion; the returned reference stays good after its release
  // because map entries do not move and nothing here erases them.
  static std::mutex guard;
  static std::map<std::string, std::regex> cache;
  const std::lock_guard<std::mutex> hold(guard);
  auto found = cache.find(pattern);
  if (found == cache.end()) found = cache.emplace(pattern, std::regex(pattern)).first;
  return found->second;
}

// A group that took no part in the match comes out as an empty string, so positions still agree
// with group numbers.
std::vector<std::string> groups(const std::smatch& m) {
  std::vector<std::string> out;
  for (const auto& g : m) out.push_back(g.str());
  return out;
}

}  // namespace

bool containsPattern(const std::string& text, const std::string& pattern) {
  return std::regex_search(text, compiled(pattern));
}

std::string replacePattern(const std::string& text, const std::string& pattern, const std::string& replacement) {
  return std::regex_replace(text, compiled(pattern), replacement);
}

std::optional<std::vector<std::string>> firstMatch(const std::string& text, const std::string& pattern) {
  std::smatch m;
  if (!std::regex_search(text, m, compiled(pattern))) return std::nullopt;
  return groups(m);
}

std::vector<std::vector<std::string>> allMatches(const std::string& text, const std::string& pattern) {
  const std::regex& re = compiled(pattern);
  std::vector<std::vector<std::string>> out;
  // A default-constructed iterator marks the end. Matches do not overlap, so aa is found twice in
  // aaaa.
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
    out.push_back(groups(*it));
  }
  return out;
}
