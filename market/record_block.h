#pragma once
// Reading a run of records in one go, for the programs that go through a
// whole file (maintenance, the ranking rebuild, packing messages).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "market/market_store.h"
#include "market/records.h"

// Records first ... last of `f`, each whole, as readRecordRun finds them.
std::vector<Bytes> readRecordRange(const RecordFile& f, int first, int last);

// Calls visit(record number, record) for records first ... last of `f`, as
// readRecordRun finds them, without a copy of each.
template <typename Visit>
void visitRecordRange(const RecordFile& f, int first, int last, Visit visit) {
  Bytes block;
  const RecordRun run = readRecordRun(f, first, last, block);
  const std::size_t length = static_cast<std::size_t>(f.recordLength);
  for (std::size_t k = 0; k < run.records; ++k) {
    visit(first + static_cast<int>(k), RecordView(run.bytes + k * length, length));
  }
}
