#pragma once
// A new market as setup starts it, built in memory with its progress lines on
// the console: QXSTOCKS.dat's header, its companies with their simulated 60
// days and the index over them; no traders, positions, options, broker
// messages or news; a sysop log that says when the market was set up.

#include <string>
#include <vector>

#include "market/new_market.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "setup/company_list.h"

// Held (holdNewMarket) and ready for writeNewMarket.
NewMarket startingMarket(const std::string& editorPassword, const ClockReading& now,
                         const std::vector<CompanyEntry>& companies, const RandomDraw& draw);
