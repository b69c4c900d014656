#include "game/info/news.h"

#include <optional>

#include "door/colours.h"
#include "door/door_platform.h"
#include "door/number_text.h"
#include "door/terminal.h"
#include "game/dialogue/paging.h"
#include "game/dialogue/screen_pieces.h"
#include "market/market.h"
#include "platform/failure.h"

namespace {
constexpr int kNewsLines = 100;
constexpr int kFirstNewsRecord = 2;
constexpr int kLastNewsRecord = 101;

// Opened for this command only; closed however it ends.
struct NewsFile {
  RecordFile file = openRecordFile(kNewsFileName, kLogLineRecordLength, OpenMode::existing);
  ~NewsFile() { closeRecordFile(file); }
};

void printTitle(DoorSession& s, int page) {
  printPart(s, "The ");
  printGameName(s, kDoorWhite, kDoorCyan);
  printPart(s, "Financial News ", kDoorRed);
  printLine(s, "for " + fullDateText(doorClock(s)) + " Page" + numberText(static_cast<float>(page)));
}

int newestRecord(const RecordFile& file) {
  std::optional<Bytes> header = readRecordBytes(file, 1);
  if (!header) throwFailure(kFailInputPastEnd, "QXNEWS.dat has no header record");
  int newest = decodeLineFileHeader(*header);
  if (newest < kFirstNewsRecord || newest > kLastNewsRecord)
    throwFailure(kFailIllegalFunctionCall, "QXNEWS.dat names no news line as the newest");
  return newest;
}

std::string newsLine(const RecordFile& file, int record) {
  std::optional<Bytes> bytes = readRecordBytes(file, record);
  // A ring not yet written that far shows as a blank line, like a blank record.
  return bytes ? decodeLine(*bytes) : std::string(kLineTextLength, ' ');
}
}  // namespace

PromptEntry newsCommand(GameState& g) {
  DoorSession& s = g.session;
  int page = 1;
  printTitle(s, page);
  NewsFile news;
  int record = newestRecord(news.file);
  PageCounter counter{4, 23, 4};
  for (int shown = 0; shown < kNewsLines; ++shown) {
    printLine(s, "  " + newsLine(news.file, record));
    if (--record == kFirstNewsRecord - 1) record = kLastNewsRecord;
    if (counter.countLine() && !nonstopAnswered(g)) {
      if (pauseListing(g)) return PromptEntry::commandPrompt;
      counter.restart();
      printTitle(s, ++page);
    }
  }
  return PromptEntry::commandPrompt;
}
