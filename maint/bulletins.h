#pragma once
// The bulletin files for the BBS: the ranking bulletin with the ten best
// traders and the exchange report, each as a plain file and a colour file
// (the plain name followed by G) that differs only by ANSI colour sequences.

#include <string>

#include "maint/maint_run.h"

// The text of a plain and a colour bulletin, built side by side.
struct BulletinText {
  std::string plain;
  std::string colour;
};

// The ranking bulletin for the list starting at `head` (not 0).
BulletinText rankingBulletin(MaintRun& run, int head);
// The exchange report; prints "." per company and per holding line.
BulletinText exchangeReport(MaintRun& run);

// Writes `bulletinName` and `bulletinName`G, and QXRPT and QXRPTG, each written
// whole beside its place and renamed over the old one.
void writeRankingBulletins(MaintRun& run, int head, const std::string& bulletinName);
void writeExchangeReport(MaintRun& run);
