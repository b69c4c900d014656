#pragma once
// The holdings the exchange report lists, gathered in one pass over the
// records in the order the report lists them: by company, then shares owned,
// shares short, calls and puts, each in record order. A full market's report
// has some 64,000 such lines; looking each one up through records scattered
// over megabytes took longer than writing the whole report.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "market/market.h"

enum class ReportGroup { sharesOwned, sharesShort, calls, puts };
constexpr int kReportGroups = 4;

struct ReportLine {
  std::int16_t count = 0;        // shares (negative when short) or options
  std::int16_t expiryMonth = 0;  // options only
  std::int16_t strike = 0;       // options only
  std::uint32_t nameAt = 0;      // the trader's name: names[nameAt] ...
  std::uint32_t nameLength = 0;
};

struct ReportHoldings {
  std::vector<ReportLine> lines;
  // The lines of company c in group g are lines[starts[k]] ... lines[starts[k + 1] - 1],
  // k = (c - 3) * kReportGroups + g.
  std::vector<std::size_t> starts;
  // The traders' names one after the other.
  std::string names;

  std::span<const ReportLine> of(int company, ReportGroup group) const;
  std::string_view nameOf(const ReportLine& line) const {
    return std::string_view(names).substr(line.nameAt, line.nameLength);
  }
  // Asks for the name of the line some lines after `line` now, so that it is
  // at hand when its turn comes: the lines name traders all over the file, and
  // waiting for each name as it came was the largest part of making the report.
  void fetchNameAhead(const ReportLine& line) const {
    const std::size_t ahead = static_cast<std::size_t>(&line - lines.data()) + kFetchAhead;
    if (ahead < lines.size()) __builtin_prefetch(names.data() + lines[ahead].nameAt);
  }
  static constexpr std::size_t kFetchAhead = 16;
};

// Share positions in use with shares, and calls and puts in use with options,
// of a trader and a company of the market.
ReportHoldings reportHoldings(const Market& market);
