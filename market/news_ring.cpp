/*
 * Keeps the latest news lines in a file used as a ring, whose first record points at the newest
 * line. Appending moves the pointer one record on and overwrites the line there, both as one
 * change; reading starts at the pointer and steps backward, under the market lock, until it has
 * gone round once. The file is opened anew for each call.
 */
#include "market/news_ring.h"

#include <optional>

#include "market/market_transaction.h"
#include "market/record_block.h"
#include "platform/failure.h"

namespace {

RecordFile openNewsFile() { return openRecordFile(kNewsFileName, kLogLineRecordLength, OpenMode::existing); }

// Returns the number as stored, without a range check: readNewsRing refuses one outside the ring,
// while nextNewsRecord turns it into record 2.
int newestRecord(const RecordFile& f) {
  const std::optional<Bytes> header = readRecordBytes(f, 1);
  if (!header) throwFailure(kFailInputPastEnd, f.path + ": no header record");
  return decodeLineFileHeader(*header);
}

// The ring newest first, the market's files left alone meanwhile.
std::vector<std::string> readNewsRing() {
  const RecordFile news = openNewsFile();
  int record = newestRecord(news);
  if (record < kFirstNewsRecord || record > kLastNewsRecord) {
    throwFailure(kFailIllegalFunctionCall, news.path + " names no news line as the newest");
  }
  // The whole ring in one read; records past the end of a short file read as blanks.
  const std::vector<Bytes> ring = readRecordRange(news, kFirstNewsRecord, kLastNewsRecord);
  std::vector<std::string> lines;
  for (int shown = 0; shown < kNewsRingLines; ++shown) {
    // With record 3 the newest, the order is 3, 2, 101, 100 ... 4. The index is tested because a
    // short file gives fewer than 100 records.
    const std::size_t k = static_cast<std::size_t>(record - kFirstNewsRecord);
    lines.push_back(k < ring.size() ? decodeLine(ring[k]) : std::string(kLineTextLength, ' '));
    record = olderNewsRecord(record);
  }
  return lines;
}

}  // namespace

int nextNewsRecord(int newest) {
  const int next = newest + 1;
  // 50 gives 51; 101 gives 102, past the ring, and so 2; a count of 0 gives 1, the header's
  // record, and so 2 as well.
  return next < kFirstNewsRecord || next > kLastNewsRecord ? kFirstNewsRecord : next;
}

int olderNewsRecord(int record) { return record <= kFirstNewsRecord ? kLastNewsRecord : record - 1; }

void appendNewsLine(const std::string& text) {
  // The count and the line, one change (part of a maintenance run's, inside one).
  changeMarketFiles([&] {
    const RecordFile news = openNewsFile();
    const int k = nextNewsRecord(newestRecord(news));
    // Header and line must use the same k, or the pointer would name an older line as the newest.
    writeRecordBytes(news, 1, encodeLineFileHeader(static_cast<std::int16_t>(k)));
    writeRecordBytes(news, k, encodeLine(padText(text, kLineTextLength)));
  });
}

std::vector<std::string> readNewsLines() {
  std::vector<std::string> lines;
  readUnderMarketLock([&] { lines = readNewsRing(); });
  return lines;
}

void writeNewsRing(const RecordFile& f, const std::vector<std::string>& lines, int newest) {
  writeRecordBytes(f, 1, encodeLineFileHeader(static_cast<std::int16_t>(newest)));
  // Runs to at least 100 records: 3 lines are followed by 97 blank ones, so the file has its full
  // length from the start.
  for (std::size_t k = 0; k < lines.size() || k < static_cast<std::size_t>(kNewsRingLines); ++k) {
    writeRecordBytes(f, static_cast<int>(k) + kFirstNewsRecord, encodeLine(k < lines.size() ? lines[k] : ""));
  }
}
