/*
 * Copies the records of one block read into byte vectors of their own, so the result stays valid
 * after the block is gone.
 */
#include "market/record_block.h"

#include <algorithm>

#include "market/file_io.h"

std::vector<Bytes> readRecordRange(const RecordFile& f, int first, int last) {
  std::vector<Bytes> records;
  const std::size_t length = static_cast<std::size_t>(f.recordLength);
  Bytes block;
  const RecordRun run = readRecordRun(f, first, last, block);
  records.reserve(run.records);
  for (std::size_t k = 0; k < run.records; ++k) {
    records.emplace_back(run.bytes + k * length, run.bytes + (k + 1) * length);
  }
  return records;
}
