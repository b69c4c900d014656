#include "market/record_block.h"

#include <algorithm>

#include "market/file_io.h"

RecordRun readRecordRun(const RecordFile& f, int first, int last, Bytes& block) {
  if (last < first || first < 1) return {};
  const std::size_t length = static_cast<std::size_t>(f.recordLength);
  const std::size_t start = static_cast<std::size_t>(first - 1) * length;
  const std::size_t wanted = static_cast<std::size_t>(last - first + 1) * length;
  if (f.copy) {
    const Bytes& all = f.copy->bytes;
    const std::size_t got = all.size() > start ? std::min(wanted, all.size() - start) : 0;
    return {all.data() + (got ? start : 0), got / length};
  }
  block.resize(wanted);
  const std::size_t got = readBytesAt(f.fd, block.data(), wanted, static_cast<off_t>(start), f.path);
  return {block.data(), got / length};
}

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
