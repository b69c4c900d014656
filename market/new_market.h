#pragma once
// A new market as a whole, built in memory and then written out as its seven
// files: setup's new market and the test markets. The four main files are a
// decoded `Market` held in memory (holdDecodedRecords), the other three their
// records; every record goes to its file through the record encoders.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "market/market.h"
#include "market/records.h"

struct NewMarket {
  // Header, index, companies (records 3 ...), the trader file's header and the
  // traders, positions and options (records 2 ...), in record order.
  Market market;
  std::vector<BrokerMessage> messages;   // QXPMSG.dat records 2 ...
  std::vector<std::string> logLines;     // QXSMSG.dat records 2 ..., the count naming the last
  std::vector<std::string> newsLines;    // QXNEWS.dat oldest first from record 2, the last the newest;
                                         // the rest of the 100-line ring blank
};

// The index over `companies`: slot j the sum of their slot j, the 60-day high
// and low over those sums, today's price the sum in `todaySlot`; no market
// value, trend, news days or prime rate step yet.
IndexRecord indexOverCompanies(const std::vector<CompanyRecord>& companies, int todaySlot);

// Takes the lists of `n` as its records: an empty list of traders, positions,
// options or messages gets its one free record 2 (a new file's count names
// record 2 at least), and the counts follow the lists (holdDecodedRecords).
void holdNewMarket(NewMarket& n);

// Writes the held market `n` into `paths`, the seven data files in the order
// of kDataFileNames, each created empty (or emptied) and written record by
// record: QXSTOCKS.dat's header, its companies, then the index over them; the
// other files' header, then their records in order. `beforeFile(k)` runs
// before file k (0 ... 6) is created. Throws Failure; the files written so
// far stay as they are.
void writeNewMarket(const NewMarket& n, const std::vector<std::string>& paths,
                    const std::function<void(std::size_t file)>& beforeFile = {});
