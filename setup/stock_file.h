#pragma once
// QXSTOCKS.dat as a new market starts it, with its progress lines.

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/random.h"
#include "setup/company_list.h"

// Writes the market header, one record per company with its simulated 60
// days, and the market index over them, at `path`.
void createStockFile(const std::string& path, const std::string& editorPassword, const ClockReading& now,
                     const std::vector<CompanyEntry>& companies, const RandomDraw& draw);
