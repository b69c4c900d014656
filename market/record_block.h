#pragma once
// Reading a run of records in one go, for the programs that go through a
// whole file (maintenance, the ranking rebuild, packing messages).

#include <vector>

#include "market/market_files.h"
#include "market/records.h"

// Records first ... last of `f`, each whole; stops early at the end of the file,
// so fewer records than asked for mean the file is short. Throws Failure on a
// read error.
std::vector<Bytes> readRecordRange(const RecordFile& f, int first, int last);
