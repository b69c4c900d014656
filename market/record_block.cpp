#include "market/record_block.h"

#include "market/file_io.h"

std::vector<Bytes> readRecordRange(const RecordFile& f, int first, int last) {
  std::vector<Bytes> records;
  if (last < first || first < 1) return records;
  const std::size_t length = static_cast<std::size_t>(f.recordLength);
  const std::size_t start = static_cast<std::size_t>(first - 1) * length;
  const std::size_t wanted = static_cast<std::size_t>(last - first + 1) * length;
  Bytes block;
  const std::uint8_t* from = nullptr;
  std::size_t got = 0;
  if (f.copy) {
    const Bytes& all = f.copy->bytes;
    got = all.size() > start ? std::min(wanted, all.size() - start) : 0;
    from = all.data() + (got ? start : 0);
  } else {
    block.resize(wanted);
    got = readBytesAt(f.fd, block.data(), wanted, static_cast<off_t>(start), f.path);
    from = block.data();
  }
  const std::size_t whole = got / length;
  records.reserve(whole);
  for (std::size_t k = 0; k < whole; ++k) records.emplace_back(from + k * length, from + (k + 1) * length);
  return records;
}
