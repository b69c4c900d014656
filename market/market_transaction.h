#pragma once
// Market transactions. A change to the market runs under the write lock
// (held for milliseconds), on the files read whole and fresh, counts
// included; its writes stay in memory until it returns. Then the bytes they
// replace go into the journal (sealed and synced), the records into the files
// (synced), and the journal is put to rest: that is the commit. A change that
// throws or refuses, or whose writes fail, leaves every file as it was. The
// invariants are numbered at the top of market_transaction.cpp.

#include <functional>
#include <string>

#include "market/market_files.h"

// Runs `change` as one transaction; the typed readers and writers of
// market_files.h, the broker messages, the sysop log and the news ring used
// inside it all take part. A failure inside is passed on after the rollback.
// Nested calls are part of the outer transaction.
void changeMarket(MarketFiles& m, const std::function<void(MarketFiles&)>& change);

// As changeMarket, for a change that may refuse: it returns "" to be
// committed, or why it wrote nothing, and a refusal is rolled back as a
// failure is: nothing it wrote before refusing reaches the files. Inside an
// outer transaction a refusal is only returned.
std::string changeMarketUnlessRefused(MarketFiles& m, const std::function<std::string(MarketFiles&)>& change);

// The same for changes to the message, log and news files alone.
void changeMarketFiles(const std::function<void()>& change);

// Reads the four main files whole and fresh (their counts too) for the reads
// that follow: never in the middle of another program's transaction. Rolls
// back a journal a stopped program left (see MarketFiles::rolledBack).
void refreshMarket(MarketFiles& m);

// Runs `read` (of the message, log or news files) under the write lock's
// shared side, after a journal a stopped program left is rolled back; inside
// a transaction, at once.
void readUnderMarketLock(const std::function<void()>& read, const std::string& folder = ".");

// Rolls back a journal a stopped program left, under the write lock; true when there was one.
bool recoverMarket();

bool inMarketTransaction();

// Called by openRecordFile: inside a transaction an existing file takes part in it.
void joinTransaction(RecordFile& f);

// Puts a record into a file's copy, noting it as changed inside a transaction.
void putIntoCopy(FileCopy& copy, int record, const Bytes& bytes);

// The text programs show and log when they rolled back a stopped program's change.
constexpr const char* kRolledBackText = "Unfinished change rolled back from QXMARKET.jnl";
