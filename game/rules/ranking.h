#pragma once
// The ranking list through the traders' nextRanked links: descending
// returnRate, equal rates in record order, -1 after the last. Shared by the
// game's rankings command and maintenance.

#include <functional>
#include <vector>

#include "market/market.h"
#include "market/records.h"

// Rebuilds the links of every trader in use over records 2 ... traderHighest
// and returns the head (0 when no trader is in use). `eachRecord` runs once per
// record examined, free ones included (the progress dots).
int rankTraders(Market& m, const std::function<void()>& eachRecord);

// The same over traders already in memory (traders[k] is record k + 2, as in
// the file): links them, calls `relinked` with every record whose nextRanked
// changed, and returns the head. `eachRecord` as above.
int rankTraders(std::vector<TraderRecord>& traders, const std::function<void()>& eachRecord,
                const std::function<void(int record)>& relinked);

// The links alone: sets nextRanked of every trader in use in `traders`
// (traders[k] is record k + 2) and returns the head; free records keep theirs.
// The order is the one inserting the traders one by one in record order gives:
// descending returnRate, equal rates in record order. A rate that is not a
// number (NaN) ranks below every number; NaN rates keep record order among themselves.
int linkRanking(std::vector<TraderRecord>& traders);
