#pragma once
// The whole site written into the folder the sysop named: every page and the
// stylesheet under a temporary name first, then all renamed into place, so a
// web server serves last night's page or tonight's, never a cut one.

#include <cstddef>
#include <string>

#include "web/site_market.h"

struct SiteWritten {
  int files = 0;
  std::size_t bytes = 0;
};

// Writes the site of `market` into `folder` (made when it is missing, its
// parent must be there) and removes the company and ranking pages of an
// earlier run that this one no longer has. Throws Failure naming the file;
// the pages already there stay as they were then. Refuses the market folder
// itself, whose data files a web server must never serve.
SiteWritten writeMarketSite(const std::string& folder, const SiteMarket& market);
