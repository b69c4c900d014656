/*
 * Resolves a path part by part, looking each one up in the folder resolved so far, so a folder's
 * letter case is settled before its contents are searched. A folder is listed only when the exact
 * spelling is absent.
 */
#include "platform/file_names.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace {

bool exists(const std::string& path) {
  struct stat st {};
  // lstat does not follow links, so a dangling link still counts as a taken name here, unlike in
  // pathExists.
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `folder` spelled like `name` in any letter case, or `name`.
std::string matchInFolder(const std::string& folder, const std::string& name) {
  if (name == "." || name == ".." || exists(folder + "/" + name)) return name;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return name;
  std::string found = name;
  while (dirent* entry = ::readdir(dir)) {
    if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

}  // namespace

bool pathExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::string findPathIgnoringCase(const std::string& path) {
  if (path.empty() || exists(path)) return path;
  std::string result = path[0] == '/' ? "/" : "";
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    start = end + 1;
    // Doubled slashes leave empty parts: "/A//b" is matched as A, then b.
    if (part.empty()) continue;
    std::string matched = matchInFolder(result.empty() ? "." : result, part);
    if (!result.empty() && result.back() != '/') result += '/';
    result += matched;
  }
  return result;
}
