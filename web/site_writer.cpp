#include "web/site_writer.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <vector>

#include "platform/failure.h"
#include "platform/file_system.h"
#include "platform/replace_file.h"
#include "web/company_page.h"
#include "web/index_page.h"
#include "web/page_frame.h"
#include "web/quotes_page.h"
#include "web/ranking_pages.h"
#include "web/site_style.h"

namespace {

constexpr unsigned kPageMode = 0644;  // for the web server to read; the umask may take more away

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

void prepareFolder(const std::string& folder) {
  if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) throwErrnoFailure(errno, folder);
  struct stat site{};
  struct stat market{};
  if (stat(folder.c_str(), &site) != 0) throwErrnoFailure(errno, folder);
  if (!S_ISDIR(site.st_mode)) throw Failure(kFailBadFileName, folder + ": not a folder");
  if (stat(".", &market) == 0 && sameFile(site, market)) {
    throw Failure(kFailBadFileName, folder + ": the market folder itself, whose data files are not for the web");
  }
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A page name (or its spare's) of the kinds whose number changes from night to night.
bool isCountedPage(const std::string& name) {
  return (endsWith(name, ".html") || endsWith(name, ".html" + temporaryNameFor(""))) &&
         (name.rfind("company-", 0) == 0 || name.rfind("ranking-", 0) == 0);
}

void removeStalePages(const std::string& folder, const std::set<std::string>& written) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> stale;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    const bool spare = endsWith(name, temporaryNameFor(""));
    const std::string page = spare ? name.substr(0, name.size() - temporaryNameFor("").size()) : name;
    if (isCountedPage(name) && !written.count(page)) stale.push_back(name);
  }
  closedir(dir);
  for (const std::string& name : stale) (void)unlink((folder + "/" + name).c_str());  // an old page left is no harm
}

// The pages gathered under their temporary names, then put in place together.
struct SiteFiles {
  std::string folder;
  std::vector<std::string> paths;
  std::set<std::string> names;
  SiteWritten written;

  void add(const std::string& name, const std::string& content) {
    const std::string path = folder + "/" + name;
    writeSpareFile(path, content, kPageMode);
    paths.push_back(path);
    names.insert(name);
    ++written.files;
    written.bytes += content.size();
  }
  // Every page on the disk before any is put in place, so a power cut leaves
  // the old page or the new one, never an empty one.
  void putInPlace() {
    syncFileSystemOf(folder);
    for (const std::string& path : paths) swapSpareIntoPlace(path);
    syncFolder(folderOf(paths.front()));
  }
};

}  // namespace

SiteWritten writeMarketSite(const std::string& folder, const SiteMarket& market) {
  prepareFolder(folder);
  SiteFiles files{folder, {}, {}, {}};
  try {
    files.add(kStylesheetName, siteStylesheet());
    const std::vector<std::string> companyPages = companyPageNames(market.companies);
    for (std::size_t k = 0; k < market.companies.size(); ++k) {
      files.add(companyPages[k], companyPage(market, static_cast<int>(k) + 3));
    }
    files.add(kQuotesPageName, quotesPage(market, companyPages));
    const std::vector<RankedTrader> ranked = rankedTraders(market);
    const int rankingPages = rankingPageCount(ranked.size());
    for (int n = 1; n <= rankingPages; ++n) files.add(rankingPageName(n), rankingPage(market, ranked, n));
    files.add(kIndexPageName, indexPage(market));
    files.putInPlace();
  } catch (...) {
    removeTemporaryFiles(files.paths);
    throw;
  }
  removeStalePages(folder, files.names);
  return files.written;
}
