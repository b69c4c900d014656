#include "market/record_block.h"

#include <unistd.h>

#include <cerrno>

#include "platform/failure.h"

std::vector<Bytes> readRecordRange(const RecordFile& f, int first, int last) {
  std::vector<Bytes> records;
  if (last < first || first < 1) return records;
  const std::size_t length = static_cast<std::size_t>(f.recordLength);
  const std::size_t wanted = static_cast<std::size_t>(last - first + 1) * length;
  Bytes block(wanted);
  const off_t start = static_cast<off_t>(first - 1) * f.recordLength;
  std::size_t got = 0;
  while (got < wanted) {
    const ssize_t n = pread(f.fd, block.data() + got, wanted - got, start + static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      throwErrnoFailure(errno, f.path);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  const std::size_t whole = got / length;
  records.reserve(whole);
  for (std::size_t k = 0; k < whole; ++k) {
    records.emplace_back(block.begin() + static_cast<std::ptrdiff_t>(k * length),
                         block.begin() + static_cast<std::ptrdiff_t>((k + 1) * length));
  }
  return records;
}
