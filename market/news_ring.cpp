#include "market/news_ring.h"

#include <optional>

#include "market/market.h"
#include "market/market_transaction.h"
#include "platform/failure.h"

namespace {

// Opened for one use only; closed however it ends.
struct NewsFile {
  RecordFile file = openRecordFile(kNewsFileName, kLogLineRecordLength, OpenMode::existing);
  NewsFile() = default;
  NewsFile(const NewsFile&) = delete;
  NewsFile& operator=(const NewsFile&) = delete;
  ~NewsFile() { closeRecordFile(file); }
};

int newestRecord(const RecordFile& f) {
  const std::optional<Bytes> header = readRecordBytes(f, 1);
  if (!header) throwFailure(kFailInputPastEnd, f.path + ": no header record");
  return decodeLineFileHeader(*header);
}

// The ring newest first, the market's files left alone meanwhile.
std::vector<std::string> readNewsRing() {
  NewsFile news;
  int record = newestRecord(news.file);
  if (record < kFirstNewsRecord || record > kLastNewsRecord) {
    throwFailure(kFailIllegalFunctionCall, news.file.path + " names no news line as the newest");
  }
  std::vector<std::string> lines;
  for (int shown = kFirstNewsRecord; shown <= kLastNewsRecord; ++shown) {
    const std::optional<Bytes> bytes = readRecordBytes(news.file, record);
    lines.push_back(bytes ? decodeLine(*bytes) : std::string(kLineTextLength, ' '));
    if (--record < kFirstNewsRecord) record = kLastNewsRecord;
  }
  return lines;
}

}  // namespace

void appendNewsLine(const std::string& text) {
  // The count and the line, one change (part of a maintenance run's, inside one).
  changeMarketFiles([&] {
    NewsFile news;
    int k = newestRecord(news.file) + 1;
    // A count outside the ring (only a damaged file has one) restarts it at record 2.
    if (k > kLastNewsRecord || k < kFirstNewsRecord) k = kFirstNewsRecord;
    writeRecordBytes(news.file, 1, encodeLineFileHeader(static_cast<std::int16_t>(k)));
    writeRecordBytes(news.file, k, encodeLine(padText(text, kLineTextLength)));
  });
}

std::vector<std::string> readNewsLines() {
  std::vector<std::string> lines;
  readUnderMarketLock([&] { lines = readNewsRing(); });
  return lines;
}
