#pragma once
// The small market of the in-process transaction tests (two companies, two
// traders, one holding) and the one change they commit, cut and roll back.

#include <string>

#include "market/market.h"

// ABC and XYZ; ALICE ABLE and BOB BAKER; ALICE holds 100 ABC.
void buildSmallMarket(const std::string& folder);
// A purchase by BOB BAKER: his cash, a company's count, a new position
// record, a broker message and a log line.
void tradeAndTell(Market& m);
// `bytes` as the whole of the file `name`.
void writeFileBytes(const std::string& name, const Bytes& bytes);
