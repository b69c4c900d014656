#pragma once
// The news ring of QXNEWS.dat: records 2 ... 101 hold the last 100 news
// lines, record 1 the number of the newest.

#include <string>
#include <vector>

constexpr int kFirstNewsRecord = 2;
constexpr int kLastNewsRecord = 101;

// Stores `text` (cut or padded to 72) in the record after the newest news
// line (after 101 comes 2) and makes it the newest.
void appendNewsLine(const std::string& text);
// The 100 lines of the ring, newest first (a record not yet written reads as blanks).
// Throws Failure when the file is missing or names no line of the ring as the newest.
std::vector<std::string> readNewsLines();
