#pragma once
// The news ring of QXNEWS.dat: records 2 ... 101 hold the last 100 news
// lines, record 1 the number of the newest. Every program's news goes
// through here: maintenance's and the editor's lines, the game's N command,
// the editor's reader, the web pages and a new market's empty ring.

#include <string>
#include <vector>

#include "market/market_store.h"

constexpr int kFirstNewsRecord = 2;
constexpr int kLastNewsRecord = 101;
constexpr int kNewsRingLines = kLastNewsRecord - kFirstNewsRecord + 1;

// The record a line goes into after `newest`: after 101 comes 2, and a count
// outside the ring (only a damaged file has one) restarts it at record 2.
int nextNewsRecord(int newest);
// The record read after `record` going back from the newest: before 2 comes 101.
int olderNewsRecord(int record);

// Stores `text` (cut or padded to 72) in the record after the newest news
// line and makes it the newest.
void appendNewsLine(const std::string& text);
// The 100 lines of the ring, newest first (a record not yet written reads as blanks).
// Throws Failure when the file is missing or names no line of the ring as the newest.
std::vector<std::string> readNewsLines();

// Writes a whole ring into the new, empty file `f`: `lines` from record 2 on
// (the rest of the 100 blank) and `newest` in record 1. A new market's ring is
// all blanks with record 2 the newest.
void writeNewsRing(const RecordFile& f, const std::vector<std::string>& lines = {}, int newest = kFirstNewsRecord);
