#pragma once
// The records in use of the market as it is now, and of the message file:
// the editor's changes and listings go through whole files.

#include <utility>
#include <vector>

#include "market/market.h"
#include "market/records.h"

template <typename Record>
using Numbered = std::vector<std::pair<int, Record>>;  // record number, record

// Share positions, options and broker messages whose trader is not 0; traders whose name is not blank.
Numbered<SharePosition> positionsInUse(const Market& m);
Numbered<OptionPosition> optionsInUse(const Market& m);
Numbered<BrokerMessage> messagesInUse();
Numbered<TraderRecord> tradersInUse(const Market& m);
