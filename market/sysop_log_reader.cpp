/*
 * Reads the log's lines under the market lock and turns a line into text fit for a terminal. The
 * reader compares the count in record 1 with the records the file holds and reads on after a
 * mismatch, so a result can carry both lines and a problem.
 */
#include "market/sysop_log_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "market/market.h"
#include "market/market_transaction.h"
#include "market/records.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/file_system.h"

namespace {

SysopLog readLogFile(const std::string& folder) {
  const std::string path = findFileIgnoringCase(kSysopLogFileName, folder);
  RecordFile f;
  f.recordLength = kLogLineRecordLength;
  f.path = path;
  f.fd = openFile(path, O_RDONLY);

  SysopLog log;
  const int records = recordCount(f);
  const auto header = readRecordBytes(f, 1);
  if (!header) {
    log.problem = path + " is empty";
    closeRecordFile(f);
    return log;
  }
  const int count = decodeLineFileHeader(*header);
  // The count may run one line ahead of the file when a program was stopped mid-append.
  if (count < 1 || count > records + 1) {
    log.problem = path + " counts " + std::to_string(count) + " lines but holds " + std::to_string(records);
  }
  struct stat st{};
  // There is room for one message only, so a partial last line replaces a complaint about the
  // count.
  if (fstat(f.fd, &st) == 0 && st.st_size % kLogLineRecordLength != 0) {
    log.problem = path + " ends in a part of a line (" + std::to_string(st.st_size) + " bytes)";
  }
  // The count is a record number that includes the header: with 5 records, a count of 5 or 6 gives
  // records 2 to 5.
  const int last = count < records ? count : records;
  for (int n = 2; n <= last; ++n) {
    const auto b = readRecordBytes(f, n);
    if (!b) break;
    std::string line = decodeLine(*b);
    // For a line of blanks the search gives npos, and npos + 1 is 0, so the whole line goes.
    line.erase(line.find_last_not_of(' ') + 1);
    log.lines.push_back(line);
  }
  closeRecordFile(f);
  return log;
}

}  // namespace

SysopLog readSysopLog(const std::string& folder) {
  SysopLog log;
  readUnderMarketLock([&] { log = readLogFile(folder); }, folder);
  return log;
}

// The bytes are compared as unsigned; as signed chars, those above 127 would be negative and turn
// into question marks.
std::string printableLogLine(const std::string& line) {
  std::string out;
  out.reserve(line.size());
  // Code page 437 has letters and signs, not controls, above 127.
  for (unsigned char c : line) out += (c >= 32 && c != 127) ? static_cast<char>(c) : '?';
  return cp437ToUtf8(out);
}
