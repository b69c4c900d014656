/*
 * Looks a file up regardless of letter case, prefixing any folder but ".".
 */
#include "market/market_file_names.h"

#include "platform/file_names.h"

std::string findFileIgnoringCase(const std::string& name, const std::string& folder) {
  return findPathIgnoringCase(folder == "." ? name : folder + "/" + name);
}
